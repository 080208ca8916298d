/*
 * Runs parse_dbt_project_dir on real directories and checks the models, references, rendered SQL,
 * build order and warnings it returns. Apart from the shop fixture, the projects are written to
 * disk by the tests through Scratch, parsed, and then searched by name with find_model. Trouble
 * with the project file comes back as an error, while trouble with a model or a reference leaves a
 * usable project with a warning. Several tests write more files into the same directory and parse
 * again, so what an earlier step wrote still counts in a later one. The tests on links, pipes and
 * long paths rely on POSIX calls.
 */
#include "quenlith/dbt/dbt_project.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace quenlith {
namespace dbt_project_test {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The directory comes from a build definition. The names, line numbers and warnings expected in
// ReadsTheShopFixture are tied to the files below it.
const fs::path kShop = fs::path(QUENLITH_FIXTURE_DIR) / "dbt" / "shop";

// A scratch project directory, removed at the end of the test.
class Scratch {
 public:
  // The process id keeps parallel test processes apart, and the counter keeps several Scratch
  // objects of one process apart.
  Scratch()
      : root_(fs::temp_directory_path() /
              ("dbt_test_" + std::to_string(::getpid()) + "_" + std::to_string(next_++))) {
    // Process ids are reused, so a directory left by a run that was killed may already have this
    // name.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  // remove_all deletes a symbolic link itself and not its target, so the tests that link to other
  // directories lose nothing outside this one.
  ~Scratch() { fs::remove_all(root_); }
  const fs::path& root() const { return root_; }
  // Creates missing parent folders and replaces a file that exists, which lets a test swap
  // dbt_project.yml between two parses. Binary mode keeps the bytes as given, and the temporary
  // stream is closed by the end of the statement, before any parse.
  void write(const fs::path& relative, std::string_view text) const {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }

 private:
  // Shared by all instances and not atomic, so Scratch objects have to be made on one thread.
  static inline int next_ = 0;
  fs::path root_;
};

// Returns the first model of that name, or null when there is none. The pointer leads into
// project.models, so the project must outlive it.
const DbtModel* find_model(const DbtProject& project, std::string_view name) {
  for (const DbtModel& model : project.models) {
    if (model.name == name) return &model;
  }
  return nullptr;
}

TEST(DbtProject, ReadsTheShopFixture) {
  auto project = parse_dbt_project_dir(kShop.string());
  ASSERT_TRUE(project) << project.error();
  EXPECT_EQ(project->name, "shop");
  Names names;
  for (const DbtModel& model : project->models) names.push_back(model.name);
  EXPECT_EQ(names, (Names{"customers", "revenue", "stg_customers", "stg_orders"}));
  // Dependencies come first: customers waits for both staging models and revenue waits for
  // customers. The unknown payments gives a warning but holds nothing back.
  EXPECT_EQ(project->build_order, (Names{"stg_customers", "stg_orders", "customers", "revenue"}));
  EXPECT_EQ(
      project->warnings,
      (Names{"Model 'customers' line 11: the {% for %} block is kept once with its tags removed, "
             "so the SQL is not what dbt would run",
             "Model 'customers' line 17: the {% if %} block is kept once with its tags removed, so "
             "the SQL is not what dbt would run",
             "Model 'revenue' references 'payments' which is not found in the project"}));

  const DbtModel* customers = find_model(*project, "customers");
  ASSERT_NE(customers, nullptr);
  EXPECT_EQ(customers->path, "models/marts/customers.sql");
  // References keep the order in which the text names them; they are not sorted.
  EXPECT_EQ(customers->refs, (Names{"stg_orders", "stg_customers"}));
  EXPECT_EQ(customers->materialization, "table");
  EXPECT_EQ(customers->description, "One row per customer with order counts");
  EXPECT_EQ(customers->sql.find("{%"), std::string::npos);
  EXPECT_EQ(customers->sql.find("{{"), std::string::npos);
  EXPECT_NE(customers->sql.find("    select * from stg_orders\n)"), std::string::npos)
      << customers->sql;
  // Removed tags keep their line breaks: the SQL's lines are the file's.
  EXPECT_EQ(std::count(customers->sql.begin(), customers->sql.end(), '\n'),
            std::count(customers->raw_sql.begin(), customers->raw_sql.end(), '\n'));
  // raw_sql is the untouched file text, so the tags missing from sql are still found here.
  EXPECT_NE(customers->raw_sql.find("{% for status in statuses %}"), std::string::npos);

  const DbtModel* revenue = find_model(*project, "revenue");
  ASSERT_NE(revenue, nullptr);
  EXPECT_EQ(revenue->path, "models/marts/finance/revenue.sql");
  // A reference that matches no model stays in the list.
  EXPECT_EQ(revenue->refs, (Names{"stg_orders", "payments", "customers"}));
  EXPECT_EQ(revenue->materialization, "incremental");
  EXPECT_FALSE(revenue->description);  // notes.yml is not a property file

  const DbtModel* orders = find_model(*project, "stg_orders");
  ASSERT_EQ(orders->sources.size(), 1u);
  EXPECT_EQ(orders->sources[0].source_name, "raw");
  EXPECT_EQ(orders->sources[0].table_name, "orders");
  EXPECT_TRUE(orders->sql.ends_with("from raw.orders\n")) << orders->sql;
  EXPECT_EQ(orders->sql.find("{#"), std::string::npos);
  EXPECT_EQ(orders->materialization, "view");
  const DbtModel* customers_stage = find_model(*project, "stg_customers");
  EXPECT_EQ(customers_stage->sources[0].table_name, "customers");
  // Without a configured materialization the field stays empty; no default is filled in.
  EXPECT_FALSE(customers_stage->materialization);
  EXPECT_EQ(customers_stage->description, "Customers from the raw source");
}

TEST(DbtProject, ProjectFileErrors) {
  Scratch missing;
  auto no_file = parse_dbt_project_dir(missing.root().string());
  ASSERT_FALSE(no_file);
  EXPECT_EQ(no_file.error(),
            "Failed to read dbt_project.yml: " + (missing.root() / "dbt_project.yml").string() +
                ": No such file or directory");

  // The explicit length keeps the NUL inside the string, since a plain literal would end there.
  // System calls also stop at a NUL, so without the check the parser would open the shop fixture
  // itself and succeed.
  auto nul = parse_dbt_project_dir(std::string(kShop.string()) + std::string("\0/x", 3));
  ASSERT_FALSE(nul);
  EXPECT_EQ(nul.error(), "Failed to read dbt_project.yml: the project path contains a NUL byte");

  Scratch broken;
  broken.write("dbt_project.yml", "name: [unclosed\n");
  auto bad_yaml = parse_dbt_project_dir(broken.root().string());
  ASSERT_FALSE(bad_yaml);
  // Only the prefix is compared, because the rest is the YAML parser's own wording.
  EXPECT_TRUE(bad_yaml.error().starts_with("Failed to parse dbt_project.yml: "))
      << bad_yaml.error();

  Scratch deep;
  // A hundred thousand nested lists have to end in an error, not in a stack overflow from
  // recursive parsing.
  deep.write("dbt_project.yml", std::string(100000, '[') + std::string(100000, ']'));
  auto too_deep = parse_dbt_project_dir(deep.root().string());
  ASSERT_FALSE(too_deep);
  EXPECT_TRUE(too_deep.error().starts_with("Failed to parse dbt_project.yml: "))
      << too_deep.error();
}

TEST(DbtProject, ModelPathsAndNames) {
  Scratch dir;
  // Without a name key the project is called "unknown", and a missing models folder is a warning,
  // not an error.
  dir.write("dbt_project.yml", "version: 2\n");
  auto no_models = parse_dbt_project_dir(dir.root().string());
  ASSERT_TRUE(no_models);
  EXPECT_EQ(no_models->name, "unknown");
  EXPECT_TRUE(no_models->models.empty());
  EXPECT_EQ(no_models->warnings, Names{"No model directories found"});

  // An empty list counts as given: neither source-paths nor the default folder takes over,
  // although models/a.sql exists by the time of the parse.
  dir.write("dbt_project.yml", "name: p\nmodel-paths: []\nsource-paths: [models]\n");
  dir.write("models/a.sql", "select 1");
  auto empty_paths = parse_dbt_project_dir(dir.root().string());
  EXPECT_EQ(empty_paths->warnings, Names{"No model directories found"});

  // Here model-paths is a plain string and not a list, so it is passed over and source-paths
  // decides. That is why models/a.sql, still on disk, is not among the models.
  dir.write("dbt_project.yml", "name: p\nmodel-paths: models\nsource-paths: [src]\n");
  // Only the last extension is cut, which gives "a.b". The next two files are no models: the
  // extension match is case-sensitive, and ".sql" has no name before the dot.
  dir.write("src/a.b.sql", "select 1");
  dir.write("src/orders.SQL", "select 1");
  dir.write("src/.sql", "select 1");
  auto from_source_paths = parse_dbt_project_dir(dir.root().string());
  ASSERT_TRUE(from_source_paths);
  ASSERT_EQ(from_source_paths->models.size(), 1u);
  EXPECT_EQ(from_source_paths->models[0].name, "a.b");
  EXPECT_EQ(from_source_paths->models[0].path, "src/a.b.sql");
}

TEST(DbtProject, ReferencesPropertiesAndCycles) {
  Scratch dir;
  dir.write("dbt_project.yml", "name: cyc\n");
  dir.write("models/a.sql", "select * from {{ ref(\"b\" ) }} join {{ ref('b') }}");
  dir.write("models/b.sql", "select * from {{ ref('a') }} -- ref(x) is no reference");
  dir.write("models/c.sql", "select * from {{ ref('c') }}");
  dir.write("models/d.sql", "select * from {{ ref('ghost') }}, {{ ref('ghost') }}");
  // The byte 0xFF cannot occur in UTF-8, so this file is dropped with a warning and the other
  // models are still read.
  dir.write("models/bad.sql", std::string("select '\xFF'"));
  // The entry for "nope" matches no model and is ignored without a warning.
  dir.write("models/orders_schema.yml",
            "models:\n  - name: d\n    config: {materialized: ephemeral}\n  - name: nope\n");
  dir.write("models/schema.yaml",
            "models:\n  - name: d\n    description: Dee\n    config: {materialized: table}\n");
  dir.write("models/models.yml", "models:\n  - name: d\n    description: never read\n");
  // A property file that does not parse adds no warning either, as the exact list below shows.
  dir.write("models/x_schema.yml", "models: [unclosed\n");
  auto project = parse_dbt_project_dir(dir.root().string());
  ASSERT_TRUE(project) << project.error();
  EXPECT_EQ(project->warnings,
            (Names{"Failed to read models/bad.sql: stream did not contain valid UTF-8",
                   "Model 'd' references 'ghost' which is not found in the project",
                   "Model 'd' references 'ghost' which is not found in the project",
                   "Circular dependency detected in model refs"}));
  // d is free at once, because the missing ghost does not block it. a and b wait for each other
  // and c waits for itself, so none of them ever becomes ready; they are appended after the
  // ordered ones instead of being lost.
  EXPECT_EQ(project->build_order, (Names{"d", "a", "b", "c"}));
  const DbtModel* a = find_model(*project, "a");
  // Repeats are kept in refs, so there is one entry for each place in the text.
  EXPECT_EQ(a->refs, (Names{"b", "b"}));
  EXPECT_EQ(a->sql, "select * from b join b");
  const DbtModel* b = find_model(*project, "b");
  EXPECT_EQ(b->refs, Names{"a"});
  const DbtModel* d = find_model(*project, "d");
  EXPECT_EQ(d->materialization,
            "table");  // schema.yaml is read after orders_schema.yml: the last wins
  EXPECT_EQ(d->description, "Dee");
}

// Values are read through YAML tags and only when of their kind: a name that is no string
// names nothing, a path list keeps its strings.
TEST(DbtProject, ValuesOfTheirKindReadThroughTags) {
  Scratch dir;
  // Of the three entries only m2 is a string; the number and the mapping are skipped.
  dir.write("dbt_project.yml", "name: !custom tagged\nmodel-paths: [1, m2, {a: b}]\n");
  dir.write("m2/x.sql", "select * from {{ ref('y\") }}");  // the quotes need not match
  dir.write("m2/y.sql", "select 1");
  dir.write("m2/a_schema.yml",
            "models:\n  - name: x\n    description: !t kept\n    config: {materialized: !t view}\n"
            "  - name: 7\n    description: dropped\n  - description: dropped\n");
  // The _schema suffix counts only with .yml, whereas a file named just schema may also end in
  // .yaml.
  dir.write("m2/orders_schema.yaml", "models:\n  - name: y\n    description: never read\n");
  auto project = parse_dbt_project_dir(dir.root().string());
  ASSERT_TRUE(project) << project.error();
  EXPECT_EQ(project->name, "tagged");
  const DbtModel* x = find_model(*project, "x");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->refs, Names{"y"});
  EXPECT_EQ(x->description, "kept");
  EXPECT_EQ(x->materialization, "view");
  EXPECT_FALSE(find_model(*project, "y")->description);
  EXPECT_EQ(project->build_order, (Names{"y", "x"}));
  EXPECT_TRUE(project->warnings.empty());
}

// A model that names another twice waits for it once; two files of one name are one entry of
// the order, reported as such rather than as a cycle.
TEST(DbtProject, RepeatedReferencesAndRepeatedNames) {
  Scratch dir;
  dir.write("dbt_project.yml", "name: p\n");
  dir.write("models/a/m.sql", "select * from {{ ref('x') }} join {{ ref('x') }}");
  dir.write("models/a/x.sql", "select 1");
  auto twice = parse_dbt_project_dir(dir.root().string());
  ASSERT_TRUE(twice) << twice.error();
  EXPECT_EQ(twice->build_order, (Names{"x", "m"}));
  EXPECT_TRUE(twice->warnings.empty());

  // Adds a second model m to the same project, so m now waits for x from one file and for z from
  // the other.
  dir.write("models/b/m.sql", "select * from {{ ref('z') }}");
  dir.write("models/b/z.sql", "select 2");
  auto same_name = parse_dbt_project_dir(dir.root().string());
  ASSERT_TRUE(same_name) << same_name.error();
  ASSERT_EQ(same_name->models.size(), 4u);
  // Sorted in a copy because x and z do not depend on each other; the only order required is that
  // m comes last.
  Names order = same_name->build_order;
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (Names{"m", "x", "z"}));
  EXPECT_EQ(same_name->build_order.back(), "m");  // after both files' references
  const DbtModel* first = find_model(*same_name, "m");
  // Which of the two files is listed first is left open, so the expected warning is built from the
  // one that was found.
  const std::string second_path =
      first->path == "models/a/m.sql" ? "models/b/m.sql" : "models/a/m.sql";
  EXPECT_EQ(same_name->warnings,
            Names{"Model 'm' in " + second_path + " has the same name as the model in " +
                  first->path + "; the build order lists the name once"});
}

TEST(DbtProject, RefOutsideTemplateTagsBecomesThePlainName) {
  Scratch dir;
  dir.write("dbt_project.yml", "name: p\n");
  dir.write("models/a.sql", "select 1");
  // The removed comment leaves its one newline and the unknown expression leaves nothing, which
  // gives "a", a space, the newline and a space.
  dir.write("models/b.sql", "select * from ref('a') {# multi\nline #} {{ x }}");
  auto project = parse_dbt_project_dir(dir.root().string());
  ASSERT_TRUE(project);
  EXPECT_EQ(find_model(*project, "b")->sql, "select * from a \n ");
  EXPECT_EQ(project->build_order, (Names{"a", "b"}));
}

TEST(DbtProject, TemplateTagsBecomeSql) {
  struct Case {
    std::string_view raw;
    std::string_view sql;
    Names refs;
  };
  // The dashes in {{- and -}} do not trim the spaces around a tag, so "from x t" keeps its gaps.
  // When ref has two names the last one is the model, and keyword arguments such as v=2 are
  // ignored. The config tag holds two newlines and one follows it, hence three before the select.
  // A ref inside a comment vanishes from the SQL but is still listed in refs.
  const std::vector<Case> cases{
      {"select * from {{ ref('x') }}", "select * from x", {"x"}},
      {"select * from {{- ref( \"x\" ) -}} t", "select * from x t", {"x"}},
      {"select * from {{ ref('pkg', 'x') }}", "select * from x", {"x"}},
      {"select * from {{ ref('x', v=2) }} join {{ ref('pkg','x', version=3) }}",
       "select * from x join x",
       {"x", "x"}},
      {"select * from {{ source('raw', 'orders') }}", "select * from raw.orders", {}},
      // A name that is no plain identifier stays one name.
      {"select * from {{ ref('my-model') }}", "select * from \"my-model\"", {"my-model"}},
      {"select * from {{ source('raw', 'x; drop table t') }}",
       "select * from raw.\"x; drop table t\"",
       {}},
      {"{{\n  config(materialized='table')\n}}\nselect 1", "\n\n\nselect 1", {}},
      {"{#- a comment\n   over two lines -#}\nselect 1", "\n\nselect 1", {}},
      {"{% set xs = [\n 1] %}select {{ var('n') }}", "\nselect ", {}},
      {"select 1 {# ref('commented') #}", "select 1 ", {"commented"}},
  };
  Scratch dir;
  dir.write("dbt_project.yml", "name: p\n");
  dir.write("models/x.sql", "select 1");
  // All cases share one project, and the index in the file name ties each model to its case.
  // Warnings are not checked, since some of the cases name models that do not exist.
  for (std::size_t i = 0; i < cases.size(); ++i)
    dir.write("models/m" + std::to_string(i) + ".sql", cases[i].raw);
  auto project = parse_dbt_project_dir(dir.root().string());
  ASSERT_TRUE(project) << project.error();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::string name = "m";  // appended to: g++ 12 warns falsely on "m" + std::to_string(i)
    name += std::to_string(i);
    const DbtModel* model = find_model(*project, name);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->sql, cases[i].sql) << cases[i].raw;
    EXPECT_EQ(model->refs, cases[i].refs) << cases[i].raw;
  }
}

TEST(DbtProject, SeedsVersionsAndControlFlow) {
  Scratch dir;
  dir.write("dbt_project.yml", "name: p\nseed-paths: [data]\n");
  // A seed is referenced by its file name without .csv. It satisfies the reference in c without a
  // warning, but takes no place in the build order.
  dir.write("data/raw_people.csv", "id,name\n1,Ann\n");
  dir.write("models/b.sql", "select * from {{ ref('a', v=2) }} join {{ ref('p', 'c') }}");
  dir.write("models/c.sql", "select * from {{ ref('raw_people') }}");
  dir.write("models/a.sql",
            "select\n{%- for x in [1, 2] %}\n {{ x }} as c,\n{% endfor %}\n"
            "{# {% if commented %} #}{% if true %}1{% endif %}\nfrom {{ ref('c') }}\n"
            "{% set n = 3 %}{%- set cols -%}\nx, y\n{%- endset %}");
  auto project = parse_dbt_project_dir(dir.root().string());
  ASSERT_TRUE(project) << project.error();
  EXPECT_EQ(project->build_order, (Names{"c", "a", "b"}));
  EXPECT_EQ(project->warnings,
            (Names{"Model 'a' line 2: the {% for %} block is kept once with its tags removed, so "
                   "the SQL is not what dbt would run",
                   "Model 'a' line 5: the {% if %} block is kept once with its tags removed, so "
                   "the SQL is not what dbt would run",
                   "Model 'a' line 7: the {% set %} block is kept once with its tags removed, so "
                   "the SQL is not what dbt would run"}));
}

// The control-flow warnings of one model grow with its tags: one per block, on its own line,
// also when no tag is ever closed (each tag's end was once searched for to the end of the text,
// and each line counted from its start).
TEST(DbtProject, ControlFlowWarningsGrowWithTheTags) {
  struct Case {
    const char* tag;
    bool closed;
  };
  // The second shape never closes a tag, so a search for its end finds nothing however far it
  // goes.
  for (const Case& shape : {Case{"{% if x %}\n", true}, Case{"{% set x\n", false}}) {
    for (std::size_t tags : {1'000u, 10'000u, 100'000u}) {
      Scratch dir;
      dir.write("dbt_project.yml", "name: p\n");
      std::string sql = "select 1\n";
      for (std::size_t i = 0; i < tags; ++i) sql += shape.tag;
      dir.write("models/m.sql", sql);
      auto project = parse_dbt_project_dir(dir.root().string());
      ASSERT_TRUE(project) << project.error();
      ASSERT_EQ(project->warnings.size(), tags) << shape.tag;
      const std::string last = project->warnings.back();
      EXPECT_TRUE(last.starts_with("Model 'm' line " + std::to_string(tags + 1) + ":")) << last;
      EXPECT_EQ(shape.closed, last.find("{% if %}") != std::string::npos) << last;
    }
  }
}

TEST(DbtProject, DeepModelFolders) {
  Scratch dir;
  dir.write("dbt_project.yml", "name: p\n");
  fs::path deep = "models";
  // Two bytes for each level come to about 3,000, which stays below the usual Linux path limit of
  // 4,096. The folders are deep, but every file in them can still be opened.
  for (int i = 0; i < 1500; ++i) {
    fs::create_directory(dir.root() / deep);
    deep /= "d";
  }
  dir.write(deep / "bottom.sql", "select 1");
  // The link leads back to an ancestor, so following it would never end. As it stays inside the
  // project, it is passed over without a warning.
  fs::create_directory_symlink(dir.root() / "models", dir.root() / deep / "up");  // a cycle
  auto project = parse_dbt_project_dir(dir.root().string());
  ASSERT_TRUE(project) << project.error();
  ASSERT_EQ(project->models.size(), 1u);
  EXPECT_EQ(project->models[0].path, (deep / "bottom.sql").string());
  EXPECT_TRUE(project->warnings.empty());
}

TEST(DbtProject, NeverReadsOutsideTheProject) {
  Scratch outside;
  outside.write("secret/leak.sql", "select 'secret'");
  Scratch dir;
  // Besides models, the list tries to leave the project by a relative path and by an absolute one.
  dir.write("dbt_project.yml", "name: p\nmodel-paths: [models, '../" +
                                   outside.root().filename().string() + "/secret', '" +
                                   (outside.root() / "secret").string() + "']\n");
  dir.write("models/a.sql", "select 1");
  fs::create_directory_symlink(outside.root() / "secret", dir.root() / "models" / "linked");
  fs::create_symlink(outside.root() / "secret" / "leak.sql",
                     dir.root() / "models" / "leak_link.sql");
  fs::create_directory_symlink(dir.root() / "models",
                               dir.root() / "models" / "loop");  // a link cycle
  auto project = parse_dbt_project_dir(dir.root().string());
  ASSERT_TRUE(project) << project.error();
  ASSERT_EQ(project->models.size(), 1u);
  EXPECT_EQ(project->models[0].name, "a");
  for (const DbtModel& model : project->models)
    EXPECT_EQ(model.raw_sql.find("secret"), std::string::npos);
  // The loop link is not among the four, because its target lies inside the project.
  EXPECT_EQ(project->warnings.size(), 4u);  // two model paths, two links
}

// What is not a regular file is never opened for reading: a FIFO would wait for a writer forever.
// A model file is skipped with a warning; a project file fails the call.
TEST(DbtProject, OnlyRegularFilesAreRead) {
  Scratch dir;
  dir.write("dbt_project.yml", "name: p\n");
  dir.write("models/a.sql", "select 1");
  ASSERT_EQ(::mkfifo((dir.root() / "models" / "pipe.sql").c_str(), 0600), 0);
  // A pipe in place of a property file is skipped without a warning; only pipe.sql is reported
  // below.
  ASSERT_EQ(::mkfifo((dir.root() / "models" / "schema.yml").c_str(), 0600), 0);
  auto project = parse_dbt_project_dir(dir.root().string());
  ASSERT_TRUE(project) << project.error();
  ASSERT_EQ(project->models.size(), 1u);
  EXPECT_EQ(project->warnings, Names{"Failed to read models/pipe.sql: not a regular file"});

  Scratch piped;
  ASSERT_EQ(::mkfifo((piped.root() / "dbt_project.yml").c_str(), 0600), 0);
  auto refused = parse_dbt_project_dir(piped.root().string());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(),
            "Failed to read dbt_project.yml: " + (piped.root() / "dbt_project.yml").string() +
                ": not a regular file");
}

// A model below a directory whose path is longer than the system takes cannot be read; it is
// reported, never dropped in silence. The folders are made relative to their parents.
TEST(DbtProject, ModelsPastThePathLimitAreReported) {
  Scratch dir;
  dir.write("dbt_project.yml", "name: p\n");
  dir.write("models/a.sql", "select 1");
  // Each name stays below the usual limit of 255 bytes, so only the whole path is too long: 25
  // levels of 201 bytes make 5,025.
  const std::string component(200, 'd');
  // Working from an open directory means that each call passes only one short name. The full path
  // could not be handed to the system at all.
  int parent = ::open((dir.root() / "models").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(parent, 0);
  for (int level = 0; level < 25; ++level) {  // about 5,000 bytes of path
    ASSERT_EQ(::mkdirat(parent, component.c_str(), 0700), 0);
    const int child = ::openat(parent, component.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(parent);
    // The child becomes the next parent, and the old descriptor is already closed, so only one
    // stays open from level to level.
    parent = child;
    ASSERT_GE(parent, 0);
  }
  const int model = ::openat(parent, "deep.sql", O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(model, 0);
  ::close(model);
  ::close(parent);
  auto project = parse_dbt_project_dir(dir.root().string());
  ASSERT_TRUE(project) << project.error();
  ASSERT_EQ(project->models.size(), 1u);
  ASSERT_EQ(project->warnings.size(), 1u);
  // One warning stands for the whole branch below the point where the path becomes too long.
  EXPECT_TRUE(project->warnings[0].starts_with("Skipped models/" + component + "/"))
      << project->warnings[0].substr(0, 300);
  EXPECT_TRUE(project->warnings[0].ends_with(": File name too long")) << project->warnings[0];
  // The scratch folder's removal goes through the same long paths: shortened from the top.
  fs::rename(dir.root() / "models" / component, dir.root() / "cut");
  // Each turn moves the only child aside, deletes the emptied top folder and gives the child its
  // place, so the chain loses one level and the paths in use stay short. It ends at the folder
  // that holds only deep.sql, which the Scratch destructor can remove.
  for (fs::path at = dir.root() / "cut"; fs::exists(at / component);) {
    fs::rename(at / component, dir.root() / "next");
    fs::remove(at);
    fs::rename(dir.root() / "next", at);
  }
}

// The build order of a chain of models, each on the one before it, listed last first: the
// ordering's work grows with the models and references (no timing is asserted; a square would
// show as a run that does not end).
TEST(DbtProject, BuildOrderOfLongChains) {
  for (const int models : {10, 100, 1000, 5000}) {
    Scratch dir;
    dir.write("dbt_project.yml", "name: chain\n");
    fs::create_directories(dir.root() / "models");
    for (int i = 0; i < models; ++i) {
      // Names sort last first: the walk meets the chain's end before its start.
      const std::string name = "m" + std::to_string(1000000 - i);
      // i = 0 writes m1000000 without a reference, i = 1 writes m999999 that refers to m1000000,
      // and so on down the chain.
      std::ofstream(dir.root() / "models" / (name + ".sql"))
          << (i == 0 ? std::string("select 1")
                     : "select * from {{ ref('m" + std::to_string(1000000 - i + 1) + "') }}");
    }
    auto project = parse_dbt_project_dir(dir.root().string());
    ASSERT_TRUE(project) << project.error();
    ASSERT_EQ(project->build_order.size(), static_cast<std::size_t>(models));
    // A chain has only one valid order, so the position of each model can be checked exactly.
    for (int i = 0; i < models; ++i)
      ASSERT_EQ(project->build_order[i], "m" + std::to_string(1000000 - i)) << models;
    EXPECT_TRUE(project->warnings.empty()) << models;
  }
}

}  // namespace dbt_project_test
}  // namespace quenlith

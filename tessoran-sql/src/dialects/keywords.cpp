/*
 * Decides which words are reserved in a SQL dialect and holds the name and token sets for
 * functions without parentheses and for data types. Blank-separated lists become word sets through
 * extend, and the set accessors build on one another, so asking for one set first builds those it
 * rests on. reserved_words picks the set for a dialect; is_reserved_word lays a WordIndex over
 * that same set and ignores ASCII case. The sets are function-local statics that are never freed,
 * so references to them, and the pointer an index keeps, hold until the program ends.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "registry_slots.h"
#include "tessoran/keywords.h"

namespace tessoran {
namespace {

// Word lists, blank-separated.
constexpr std::string_view kGenericWords =
    "all alter and any array as asc at authorization begin between both by case cast check "
    "collate column commit constraint create cross cube current current_date current_time "
    "current_timestamp current_user default delete desc distinct drop else end escape except "
    "execute exists external false fetch filter for foreign from full function grant group "
    "grouping having if in index inner insert intersect interval into is join key leading left "
    "like limit local localtime localtimestamp match merge natural no not null of offset on "
    "only or order outer over partition primary procedure range references right rollback "
    "rollup row rows select session_user set some table tablesample then to trailing true "
    "truncate union unique unknown update user using values view when where window with";

// Words the library's reader takes for keywords wherever a name may stand, in every dialect: a
// name spelled so reads back as something else or not at all.
constexpr std::string_view kReaderWords =
    "all alter case cast check constraint create cross delete describe distinct drop except "
    "exclude exists false foreign from function having if index inner insert intersect into join "
    "lambda lateral like limit match_recognize minus natural not null on only order percent "
    "preserve primary prior regexp rlike safe_cast select serdeproperties set table true try_cast "
    "union unique unpivot using values where with";

// Added to the generic words, from which three are also removed. DuckDB inherits both changes, so
// an edit here reaches it and the dialects that share the PostgreSQL set.
constexpr std::string_view kPostgresAdded =
    "analyse analyze asymmetric binary collation concurrently current_catalog current_role "
    "current_schema deferrable do freeze ilike initially isnull lateral notnull placing "
    "returning similar symmetric variadic verbose";

// Some entries, such as table and unpivot, are already inherited. Repeats cost nothing, because
// inserting a word twice leaves the set as it was.
constexpr std::string_view kDuckDbAdded =
    "anti asof columns describe groups macro pivot pivot_longer pivot_wider qualify replace "
    "respect semi show table unpivot";

// SingleStore and Doris build on the MySQL set, so a word added here becomes reserved for them
// too. StarRocks does not and needs its own entry.
constexpr std::string_view kMySqlAdded =
    "accessible add analyze asensitive before bigint binary blob call cascade change char "
    "character condition continue convert cursor database databases day_hour day_microsecond "
    "day_minute day_second dec decimal declare delayed describe deterministic distinctrow div "
    "double dual each elseif enclosed escaped exit explain float float4 float8 force get "
    "high_priority hour_microsecond hour_minute hour_second ignore infile inout insensitive int "
    "int1 int2 int3 int4 int8 integer iterate keys kill leave linear lines load lock long "
    "longblob longtext loop low_priority master_ssl_verify_server_cert maxvalue mediumblob "
    "mediumint mediumtext middleint minute_microsecond minute_second mod modifies "
    "no_write_to_binlog numeric optimize option optionally out outfile precision purge read "
    "reads real regexp release rename repeat replace require resignal restrict return revoke "
    "rlike schema schemas second_microsecond sensitive separator show signal smallint spatial "
    "specific sql sql_big_result sql_calc_found_rows sql_small_result sqlexception sqlstate "
    "sqlwarning ssl starting straight_join terminated text tinyblob tinyint tinytext trigger "
    "undo unlock unsigned usage utc_date utc_time utc_timestamp varbinary varchar varcharacter "
    "varying while write xor year_month zerofill";

// Hive's family reads DIV as integer division.
constexpr std::string_view kHiveAdded = "div";

// Many entries are function names or everyday column names, such as length, round and year, none
// of which the MySQL set reserves.
constexpr std::string_view kSingleStoreAdded =
    "abs account acos adddate addtime admin aes_decrypt aes_encrypt aggregate aggregates "
    "aggregator anti_join any_value approx_count_distinct approx_percentile arrange arrangement "
    "asin atan atan2 attach autostats avro background backup batch batches boot_strapping ceil "
    "ceiling coercibility columnar columnstore compile concurrent connection_id cos cot "
    "current_security_groups current_security_roles dayname dayofmonth dayofweek dayofyear "
    "degrees dot_product dump durability earliest echo election euclidean_distance exp "
    "extractor extractors floor foreground found_rows from_base64 from_days from_unixtime fs "
    "fulltext gc gcs geography geography_area geography_contains geography_distance "
    "geography_intersects geography_latitude geography_length geography_longitude "
    "geography_point geography_within_distance geographypoint geometry geometry_area "
    "geometry_contains geometry_distance geometry_filter geometry_intersects geometry_length "
    "geometry_point geometry_within_distance geometry_x geometry_y geometrypoint greatest "
    "group_concat groups gzip hdfs hex highlight ifnull ilike inet6_aton inet6_ntoa inet_aton "
    "inet_ntoa initcap instr interpreter_mode isnull json json_agg json_array_contains_double "
    "json_array_contains_json json_array_contains_string json_delete_key json_extract_bigint "
    "json_extract_double json_extract_json json_extract_string json_get_type json_length "
    "json_set_double json_set_json json_set_string kafka lag last_day last_insert_id latest "
    "lcase lead leaf least leaves length license links llvm ln locate log log10 log2 lpad lz4 "
    "management mbc md5 median memsql memsql_deserialize memsql_serialize metadata microsecond "
    "minute model monthname months_between mpl namespace node noparam now nth_value ntile "
    "nullcols nullif object octet_length offsets online optimizer orphan parquet partitions "
    "pause percentile_cont percentile_disc periodic persisted pi pipeline pipelines plancache "
    "plugins pool pools pow power process processlist profile profiles quarter queries query "
    "radians rand record reduce redundancy regexp_match regexp_substr remote replication "
    "resource resource_pool restore retry role roles round rpad rtrim running s3 scalar "
    "sec_to_time second security_lists_intersect semi_join sha sha1 sha2 shard sharded "
    "sharded_id sigmoid sign sin skip sleep snapshot soname sparse spatial_check_index split "
    "sqrt standalone std stddev stddev_pop stddev_samp stop str_to_date subdate substr "
    "substring_index success synchronize table_checksum tan task time_bucket time_format "
    "time_to_sec timediff timestampadd timestampdiff to_base64 to_char to_date to_days to_json "
    "to_number to_seconds to_timestamp tracelogs transform trim trunc ucase unhex "
    "unix_timestamp vacuum var_pop var_samp variance vector_sub voting week weekday weekofyear "
    "workload year";

// Goes well beyond MySQL: date, name and value are reserved for Doris but not for MySQL.
constexpr std::string_view kDorisAdded =
    "aggregate anti backend backup bitmap boolean broker buckets cached cancel catalog charset "
    "cluster collation columns comment config connection count data date datetime day deferred "
    "distributed dynamic enable events export fields first follower format free frontend "
    "functions global grants hash help hour install intermediate json label last less level "
    "link location max min minute modify month name names negative nulls observer open "
    "overwrite password path plan plugin plugins policy process properties property query quota "
    "recover refresh repair replica repository resource restore resume role roles routine "
    "sample second semi session signed snapshot start stats status stop stream string sum "
    "tables tablet temporary timestamp transaction trash trim type value variables verbose "
    "version warnings week work year";

// Used for Presto and Athena as well as Trino, so a word that only one of them reserves cannot be
// expressed here.
constexpr std::string_view kTrinoAdded =
    "current_catalog current_path current_role current_schema deallocate describe extract "
    "json_array json_exists json_object json_query json_table json_value listagg normalize "
    "prepare recursive skip trim uescape unnest";

// The set built from this list also drops two generic words, so the list alone does not show how
// BigQuery differs from the generic set.
constexpr std::string_view kBigQueryAdded =
    "assert_rows_modified contains define enum exclude following groups hash ignore lateral "
    "lookup new nulls preceding proto qualify recursive respect struct treat unbounded unnest "
    "within";

// Holds entries as short as two letters, such as ge, lt and uc, which makes short aliases far more
// likely to be reserved here than elsewhere.
constexpr std::string_view kTeradataAdded =
    "abort abortsession account activity add after algorithm allocate amp analyse analyze "
    "ansidate are avg before bigint binary blob bt but byte byteint bytes call cascade "
    "casespecific cd char character character_length characters chars checkpoint class clob "
    "close cluster cm coalesce collation collect comment compress connect constructor consume "
    "contains continue convert copy correlation cos count cs csum cursor cv cycle data database "
    "date dateform day deallocate dec decimal declare deferred degrees del describe descriptor "
    "deterministic diagnostic disabled do domain double dual dump dynamic each elseif enabled "
    "eq error errorfiles errortables et exception exclusive exec exit exp explain extract "
    "fallback fastexport first float force format found freespace ge get give global go goto "
    "graphic gt handler hash hashamp hashbakamp hashbucket hashrow help hour identity immediate "
    "indicator initiate inout input ins instead int integer integerdate iterate journal "
    "kurtosis language large le leave level ln loading locator lock locking log logging logon "
    "long loop lower lt macro map mavg max maximum mcharacters mdiff method min minimum minus "
    "minute mlinreg mload mod mode modifies modify monitor monresource monsession month msubstr "
    "msum multiset named names national nchar nclob ne new next none nowait nullif nullifzero "
    "number numeric object objects octet_length off old open option ordinality out output "
    "overlaps override parameter password percent perm permanent position precision prepare "
    "preserve privileges profile proportional protection public qualified qualify quantile "
    "queue radians random range_n rank reads real recursive referencing regr_avgx regr_avgy "
    "regr_count regr_intercept regr_r2 regr_slope regr_sxx regr_sxy regr_syy relative release "
    "rename repeat replace replication request resignal restart restore restrict result resume "
    "retrieve return returns revert revoke rights role rollforward row_number rowid sample "
    "sampleid scroll second seconds sel session setresrate sets setsessrate share show signal "
    "sin skew smallint source specific spool sql sqlexception sqlstate sqltext sqlwarning sqrt "
    "ss start startup statement statistics stddev_pop stddev_samp string subscriber subset "
    "substr substring sum summary suspend system_user tan threshold time timezone_hour "
    "timezone_minute title top trace transaction translate translate_chk trigger trim type uc "
    "ud uescape undefined under undo until upd upper upsert usage value var_pop var_samp "
    "varbyte varchar vargraphic varying volatile while width_bucket without work write year "
    "zeroifnull zone st_geometry";

// A whole list, not an addition to the generic words. A generic word missing here, such as user,
// is therefore not reserved for SQLite, while a reader word missing here, such as lateral, still
// is.
constexpr std::string_view kSqliteWords =
    "abort action add after all alter always analyze and as asc attach autoincrement before "
    "begin between by cascade case cast check collate column commit conflict constraint create "
    "cross current current_date current_time current_timestamp database default deferrable "
    "deferred delete desc detach distinct do drop each else end escape except exclude exclusive "
    "exists explain fail filter first following for foreign from full generated glob group "
    "groups having if ignore immediate in index indexed initially inner insert instead "
    "intersect into is isnull join key last left like limit natural no not nothing notnull null "
    "nulls of offset on or order others outer partition plan pragma preceding primary query "
    "raise range recursive references regexp reindex release rename replace restrict returning "
    "right rollback row rows savepoint select set table temp temporary then ties to transaction "
    "trigger unbounded union unique update using vacuum values view virtual when where window "
    "with without";

// Also a whole list and independent of the PostgreSQL one: tag is reserved here and not there,
// returning there and not here. A change to the PostgreSQL words does not reach Redshift.
constexpr std::string_view kRedshiftWords =
    "aes128 aes256 all allowoverwrite analyse analyze and any array as asc authorization az64 "
    "backup between binary blanksasnull both bytedict bzip2 case cast check collate column "
    "constraint create credentials cross current_date current_time current_timestamp "
    "current_user current_user_id default deferrable deflate defrag delta delta32k desc disable "
    "distinct do else emptyasnull enable encode encrypt encryption end except explicit false "
    "for foreign freeze from full globaldict256 globaldict64k grant group gzip having identity "
    "ignore ilike in initially inner intersect interval into is isnull join leading left like "
    "limit localtime localtimestamp lun luns lzo lzop minus mostly16 mostly32 mostly8 natural "
    "new not notnull null nulls off offline offset oid old on only open or order outer overlaps "
    "parallel partition percent permissions pivot placing primary raw readratio recover "
    "references rejectlog resort respect restore right select session_user similar snapshot "
    "some sysdate system table tag tdes text255 text32k then timestamp to top trailing true "
    "truncatecolumns type union unique unnest unpivot user using verbose wallet when where with "
    "without";

// A whole list that takes nothing from MySQL or Doris; date, for example, is reserved for Doris
// and not here. The last entry stands out of alphabetical order, which does no harm, since the
// words end up in a set.
constexpr std::string_view kStarRocksWords =
    "add all alter analyze and array as asc between bigint bitmap both by case char character "
    "check collate column compaction convert create cross cube current_date current_role "
    "current_time current_timestamp current_user database databases decimal decimal128 "
    "decimal32 decimal64 decimalv2 default deferred delete dense_rank desc describe distinct "
    "double drop dual else except exists explain false first_value float for force from full "
    "function grant group grouping grouping_id groups having hll host if ignore immediate in "
    "index infile inner insert int integer intersect into is join json key keys kill lag "
    "largeint last_value lateral lead left like limit load localtime localtimestamp maxvalue "
    "minus mod not ntile null on or order outer outfile over partition percentile primary "
    "procedure qualify range rank read regexp release rename replace revoke right rlike row "
    "row_number rows schema schemas select set set_var show smallint system table terminated "
    "text then tinyint to true union unique unsigned update use using values varchar when where "
    "with straight_join";

// Upper case, unlike the reserved words. This list never passes through WordIndex, and nothing
// here folds it, so a lookup in the resulting set must use capitals.
constexpr std::string_view kNoParenFunctions =
    "CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP CURRENT_DATETIME CURRENT_USER CURRENT_ROLE "
    "CURRENT_SCHEMA CURRENT_CATALOG LOCALTIME LOCALTIMESTAMP SYSTIMESTAMP GETDATE SYSDATE "
    "SYSDATETIME NOW UTC_DATE UTC_TIME UTC_TIMESTAMP SESSION_USER SYSTEM_USER PI CURDATE";

// A copy of `base` with `added` inserted and `removed` taken out.
WordSet extend(const WordSet& base, std::string_view added, std::string_view removed = {}) {
  // Working on a copy leaves the base set untouched, which matters because base is usually a
  // shared set that other dialects read.
  WordSet words = base;
  // Splits at single blanks. Two blanks in a row would hand an empty word to the action, and a
  // list line without its closing blank would fuse its last word with the first word of the next
  // line.
  auto for_each_word = [](std::string_view list, auto&& action) {
    while (!list.empty()) {
      const size_t blank = list.find(' ');
      action(list.substr(0, blank));
      // The last word has no blank after it, and substr has already taken the rest of the list.
      // Without this break, npos + 1 would wrap to 0, nothing would be cut off and the loop would
      // never end.
      if (blank == std::string_view::npos) break;
      list.remove_prefix(blank + 1);
    }
  };
  // Additions come before removals, so a word named in both lists ends up absent.
  for_each_word(added, [&](std::string_view word) { words.emplace(word); });
  // Removal takes whole words only: removing row leaves rows in place. A word that is not in the
  // set is passed over silently, so a misspelt entry has no effect and gives no sign.
  for_each_word(removed, [&](std::string_view word) { words.erase(std::string(word)); });
  return words;
}

// The starting point for sets that extend nothing. Like the other sets it is allocated and never
// destroyed, so code that runs while statics are torn down can still use it.
const WordSet& empty_set() {
  // Initialisation of a function-local static is thread-safe, so concurrent first calls still
  // build one set.
  static const auto& empty = *new WordSet();
  return empty;
}

// Each set is built on first use; a set that extends another obtains it through its accessor.
const WordSet& reader_words() {
  // The base of every reserved-word set in this file. The words that other accessors remove are
  // all absent from kReaderWords; removing one that is present would lift a rule meant to hold in
  // every dialect.
  static const auto& words = *new WordSet(extend(empty_set(), kReaderWords));
  return words;
}
// Reader words plus the common SQL words. Despite the name, the Generic dialect does not use this
// set; it gets reader_words alone.
const WordSet& generic_reserved_words() {
  static const auto& words = *new WordSet(extend(reader_words(), kGenericWords));
  return words;
}
// Rests on the reader words rather than the generic ones, so common words such as user and group
// differ: group is free here, because kReaderWords does not hold it.
const WordSet& hive_reserved_words() {
  static const auto& words = *new WordSet(extend(reader_words(), kHiveAdded));
  return words;
}
// Oracle has neither clause, but its reader here takes OFFSET for that clause.
const WordSet& oracle_reserved_words() {
  static const auto& words = *new WordSet(extend(reader_words(), "offset"));
  return words;
}
// Takes default, interval and match out again, as the generic list brings them in. The exec entry
// is kept out of this set because DuckDB and the dialects related to PostgreSQL share it.
const WordSet& postgres_reserved_words() {
  static const auto& words =
      *new WordSet(extend(generic_reserved_words(), kPostgresAdded, "default interval match"));
  return words;
}
// PostgreSQL's reader alone takes EXEC for a command.
const WordSet& postgres_only_reserved_words() {
  static const auto& words = *new WordSet(extend(postgres_reserved_words(), "exec"));
  return words;
}
// Starts from the shared PostgreSQL set, not the one with exec. The three words removed there stay
// absent, and at and row go as well, so row is reserved for PostgreSQL but not for DuckDB.
const WordSet& duckdb_reserved_words() {
  static const auto& words =
      *new WordSet(extend(postgres_reserved_words(), kDuckDbAdded, "at row"));
  return words;
}
// Nothing is removed, so default, interval and match stay reserved here, unlike in the PostgreSQL
// set.
const WordSet& mysql_reserved_words() {
  static const auto& words = *new WordSet(extend(generic_reserved_words(), kMySqlAdded));
  return words;
}
// Third level of building: a first call here also builds the MySQL, generic and reader sets if
// they do not exist yet.
const WordSet& singlestore_reserved_words() {
  static const auto& words = *new WordSet(extend(mysql_reserved_words(), kSingleStoreAdded));
  return words;
}
const WordSet& doris_reserved_words() {
  static const auto& words = *new WordSet(extend(mysql_reserved_words(), kDorisAdded));
  return words;
}
const WordSet& trino_reserved_words() {
  static const auto& words = *new WordSet(extend(generic_reserved_words(), kTrinoAdded));
  return words;
}
// Grant and key come from the generic list and are taken out here, so both are free as names in
// BigQuery.
const WordSet& bigquery_reserved_words() {
  static const auto& words =
      *new WordSet(extend(generic_reserved_words(), kBigQueryAdded, "grant key"));
  return words;
}
const WordSet& teradata_reserved_words() {
  static const auto& words = *new WordSet(extend(generic_reserved_words(), kTeradataAdded));
  return words;
}
// Skips the generic set on purpose of the list: kSqliteWords is complete in itself, and going
// through the generic set would reserve user and grant too.
const WordSet& sqlite_reserved_words() {
  static const auto& words = *new WordSet(extend(reader_words(), kSqliteWords));
  return words;
}
const WordSet& redshift_reserved_words() {
  static const auto& words = *new WordSet(extend(reader_words(), kRedshiftWords));
  return words;
}
const WordSet& starrocks_reserved_words() {
  static const auto& words = *new WordSet(extend(reader_words(), kStarRocksWords));
  return words;
}

}  // namespace

// Returns the shared set itself, so dialects listed together get the same pointer. The caller must
// not free it. The result is null only for a value that is none of the enumerators below.
const WordSet* reserved_words(DialectType dialect) {
  using D = DialectType;
  // There is no default label, so a compiler with switch warnings on can point out a dialect that
  // was added to the enum and forgotten here.
  switch (dialect) {
    // PostgreSQL alone gets the set with exec; the three dialects after it use the set beneath.
    case D::Postgres: return &postgres_only_reserved_words();
    case D::Materialize:
    case D::RisingWave:
    case D::CockroachDb: return &postgres_reserved_words();
    case D::DuckDb: return &duckdb_reserved_words();
    case D::MySql:
    case D::TiDb: return &mysql_reserved_words();
    case D::SingleStore: return &singlestore_reserved_words();
    case D::Doris: return &doris_reserved_words();
    case D::StarRocks: return &starrocks_reserved_words();
    case D::Trino:
    case D::Presto:
    case D::Athena: return &trino_reserved_words();
    case D::BigQuery: return &bigquery_reserved_words();
    case D::Teradata: return &teradata_reserved_words();
    case D::Sqlite: return &sqlite_reserved_words();
    case D::Redshift: return &redshift_reserved_words();
    case D::Hive:
    case D::Spark:
    case D::Databricks: return &hive_reserved_words();
    case D::Druid:
    case D::Tableau:
    case D::Dune:
    case D::Drill:
    case D::Dremio:
    case D::Exasol:
    case D::DataFusion: return &generic_reserved_words();
    case D::Oracle: return &oracle_reserved_words();
    // Only the reader words apply to this group. As a result user is not reserved for Generic or
    // Snowflake, although it is for Druid or Dremio.
    case D::Generic:
    case D::Snowflake:
    case D::TSql:
    case D::Fabric:
    case D::ClickHouse:
    case D::Solr: return &reader_words();
  }
  // Reached when a number outside the enum was cast to DialectType. WordIndex accepts the null and
  // then holds no words.
  return nullptr;
}

namespace {

// A word set laid out for the generator's probe of every name it writes: the words side by side
// in one text and an open-addressing table of small entries, so that a probe touches a few cache
// lines where the node-based set chased pointers and hashed a lower-cased copy.
class WordIndex {
 public:
  // Keeps the pointer to the set besides copying its words, so the set must outlive the index.
  // Words are stored as they come while lookups fold the query, so a set word with a capital
  // letter could not be found.
  explicit WordIndex(const WordSet* words) : words_(words) {
    // With no slots, contains_folded answers false before it touches words_, which may be null
    // here.
    if (!words || words->empty()) return;
    // Doubling from 16 keeps the size a power of two, so masking with size - 1 replaces a
    // division. At least twice as many slots as words also guarantees a free slot, which is what
    // ends an unsuccessful probe. For 100 words the size goes 16, 32, 64, 128 and stops at 256.
    std::size_t size = 16;
    while (size < 2 * words->size()) size *= 2;
    slots_.assign(size, kFree);
    for (const std::string& word : *words) {
      // An empty word would have length 0 and could pass for a free slot, and a longer one would
      // not fit the buffer in probe.
      if (!indexed(word)) continue;  // found through the set itself
      const std::uint64_t h = hash(word);
      // On a collision the next slots are tried in turn, wrapping from the last to the first. The
      // probe must step in the same way, or it would miss words that were moved along.
      std::size_t at = h & (size - 1);
      while (slots_[at] != kFree) at = (at + 1) & (size - 1);
      // The offset is the length of the text before this word is appended, so the entry has to be
      // written before text_ grows. With select and table stored, in that order, the next word
      // starts at offset 11.
      slots_[at] = Entry{static_cast<std::uint32_t>(text_.size()),
                         static_cast<std::uint8_t>(word.size()), tag(h)};
      // Marks the outline of the word in the filter. Several words may share a bit; a clear bit
      // proves that no indexed word has that outline.
      const std::uint32_t bit = outline(word);
      outlines_[bit / 64] |= std::uint64_t{1} << (bit % 64);
      text_ += word;
    }
  }

  // Whether `word`, with ASCII capitals read as small letters, is one of the words.
  bool contains_folded(std::string_view word) const {
    // Covers a null or empty set. It also protects the probe, whose mask would be computed from a
    // size of 0.
    if (slots_.empty()) return false;
    // Must come before the outline test: outline reads the first and last character, so it needs a
    // non-empty word, and words too long for the table have no bit in the filter.
    if (!indexed(word)) return set_contains_folded(word);
    // Nearly every name written is no reserved word: most are told by first and last letter and
    // length alone, before the frame of the full probe is set up.
    if (const std::uint32_t bit = outline(word); !(outlines_[bit / 64] >> (bit % 64) & 1))
      return false;
    // A set bit is only a hint. In the Hive set, dev has the same ends and length as div, passes
    // the filter and is turned down here.
    return probe(word);
  }

 private:
  // Bounds both the words in the table and the stack buffer in probe, and must stay at or below
  // 255 because Entry keeps the length in one byte.
  static constexpr std::size_t kLongestIndexed = 64;

  // The slow path for empty and over-long words, kept out of line so that its string copy does not
  // burden the common path.
  [[gnu::noinline]] bool set_contains_folded(std::string_view word) const {
    std::string lower(word);
    for (char& c : lower) c = fold(c);
    return words_->contains(lower);
  }

  // Requires a word that passed indexed and a table that is not empty; contains_folded ensures
  // both. Folds into a stack buffer, so no memory is allocated.
  [[gnu::noinline]] bool probe(std::string_view word) const {
    char lower[kLongestIndexed];
    for (std::size_t i = 0; i < word.size(); ++i) lower[i] = fold(word[i]);
    const std::string_view folded(lower, word.size());
    const std::uint64_t h = hash(folded);
    // Starts at the slot the constructor would have tried first. A free slot ends the search,
    // because insertion would have used it; this holds as long as entries are never removed.
    for (std::size_t at = h & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
      const Entry& entry = slots_[at];
      if (entry == kFree) return false;
      // Tag and length are compared first, so the text is read only when both agree. The text
      // comparison still decides, as different words can share a tag and a length.
      if (entry.tag == tag(h) && entry.length == folded.size() &&
          std::string_view(text_).substr(entry.offset, entry.length) == folded)
        return true;
    }
  }

  static bool indexed(std::string_view word) {
    return !word.empty() && word.size() <= kLongestIndexed;
  }

  // A word's place in `text_`, its length and a byte of its hash; a length of 0 marks a free slot.
  struct Entry {
    // An offset rather than a pointer or view, so entries stay valid when text_ reallocates while
    // the index is built, or when the index is moved.
    std::uint32_t offset;
    std::uint8_t length;
    // Lets a probe reject most unequal words from the slot alone.
    std::uint8_t tag;
    bool operator==(const Entry&) const = default;
  };
  // The first word stored also has offset 0 and its tag may be 0, but its length is at least 1, so
  // it never equals this value.
  static constexpr Entry kFree{0, 0, 0};

  // ASCII only and independent of the locale: Q (81) becomes q (113), while bytes of multi-byte
  // characters pass through unchanged. The length never changes, which probe relies on.
  static char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
  // Does not fold case, so callers pass lower-case text; otherwise the same word would land in
  // different slots.
  static std::uint64_t hash(std::string_view word) {
    std::uint64_t h = 1469598103934665603u;  // FNV-1a
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // flip the upper bits of the hash. The product wraps modulo 2^64 by design.
    for (char c : word) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return h;
  }
  // Takes the top byte because the slot position comes from the low bits; words that crowd into
  // neighbouring slots can then still differ in their tags.
  static std::uint8_t tag(std::uint64_t h) { return static_cast<std::uint8_t>(h >> 56); }
  // A bit for the word's first and last letters (case folded) and length.
  static std::uint32_t outline(std::string_view word) {
    // Packs first letter, last letter and length into separate bytes: div gives 0x64, 0x76 and 3,
    // so the key is 0x037664. Folding here lets contains_folded test the word as written, before
    // any lower-case copy exists.
    const std::uint32_t key = static_cast<unsigned char>(fold(word.front())) |
                              static_cast<unsigned char>(fold(word.back())) << 8 |
                              static_cast<std::uint32_t>(word.size() & 0xFF) << 16;
    // The product wraps to 32 bits, and the shift by 20 keeps its top 12, giving a bit number from
    // 0 to 4095.
    return key * 0x9E3779B1u >> (32 - kOutlineBits);
  }
  // Sets the filter size: 12 bits mean 4096 flags in 64 words, or 512 bytes per index. A larger
  // value lowers the share of false hints but takes more cache.
  static constexpr int kOutlineBits = 12;

  // Not owned. Read only for words that are not in the table.
  const WordSet* words_;
  std::array<std::uint64_t, (1 << kOutlineBits) / 64> outlines_{};
  std::vector<Entry> slots_;
  std::string text_;
};

}  // namespace

// Gives the same answer as looking up the lower-case word in reserved_words(dialect), only faster.
// A dialect out of range or without a set reserves nothing.
bool is_reserved_word(DialectType dialect, std::string_view word) {
  // One slot for each dialect, not for each set: MySql and TiDb have separate slots although they
  // share a word set.
  static dialects::RegistrySlots<WordIndex, kDialectCount> indexes;
  const auto index = static_cast<std::size_t>(dialect);
  // The number selects a slot below, so it has to be checked first.
  if (index >= kDialectCount) return false;
  // The builder goes through reserved_words, which keeps this function and the public sets in
  // agreement: a changed list needs no second edit here.
  return indexes
      .get(index,
           [](std::size_t i) { return WordIndex(reserved_words(static_cast<DialectType>(i))); })
      .contains_folded(word);
}

// Matches by spelling, where no_paren_function_tokens matches by token type. Some names here, such
// as GETDATE, NOW and PI, have no counterpart in the token set.
const WordSet& force_no_paren_functions() {
  static const auto& names = *new WordSet(extend(empty_set(), kNoParenFunctions));
  return names;
}

// Each type here also has its spelling in kNoParenFunctions, so a type added to this set belongs
// in that list as well to keep the two in step.
const TokenTypeSet& no_paren_function_tokens() {
  using T = TokenType;
  static const auto& types =
      *new TokenTypeSet{T::CurrentDate, T::CurrentDateTime, T::CurrentTime,   T::CurrentTimestamp,
                        T::CurrentUser, T::CurrentRole,     T::CurrentSchema, T::CurrentCatalog,
                        T::LocalTime,   T::LocalTimestamp,  T::SysTimestamp,  T::UtcDate,
                        T::UtcTime,     T::UtcTimestamp,    T::SessionUser};
  return types;
}

// Covers containers such as Array, Map and Struct as well as scalar types. Membership means that a
// token can name a type, not that it does so where it stands: NULL is also a literal in SQL, and
// INTERVAL can open one.
const TokenTypeSet& data_type_tokens() {
  using T = TokenType;
  static const auto& types = *new TokenTypeSet{T::Bit,
                                               T::Boolean,
                                               T::TinyInt,
                                               T::UTinyInt,
                                               T::SmallInt,
                                               T::USmallInt,
                                               T::MediumInt,
                                               T::UMediumInt,
                                               T::Int,
                                               T::UInt,
                                               T::BigInt,
                                               T::UBigInt,
                                               T::BigNum,
                                               T::Int128,
                                               T::UInt128,
                                               T::Int256,
                                               T::UInt256,
                                               T::Float,
                                               T::Double,
                                               T::UDouble,
                                               T::Decimal,
                                               T::Decimal32,
                                               T::Decimal64,
                                               T::Decimal128,
                                               T::Decimal256,
                                               T::DecFloat,
                                               T::UDecimal,
                                               T::BigDecimal,
                                               T::Char,
                                               T::NChar,
                                               T::VarChar,
                                               T::NVarChar,
                                               T::BpChar,
                                               T::Text,
                                               T::MediumText,
                                               T::LongText,
                                               T::TinyText,
                                               T::Name,
                                               T::FixedString,
                                               T::Binary,
                                               T::VarBinary,
                                               T::Blob,
                                               T::MediumBlob,
                                               T::LongBlob,
                                               T::TinyBlob,
                                               T::Date,
                                               T::Date32,
                                               T::Time,
                                               T::TimeTz,
                                               T::TimeNs,
                                               T::Timestamp,
                                               T::TimestampTz,
                                               T::TimestampLtz,
                                               T::TimestampNtz,
                                               T::TimestampS,
                                               T::TimestampMs,
                                               T::TimestampNs,
                                               T::DateTime,
                                               T::DateTime2,
                                               T::DateTime64,
                                               T::SmallDateTime,
                                               T::Year,
                                               T::Interval,
                                               T::Json,
                                               T::JsonB,
                                               T::Uuid,
                                               T::Geography,
                                               T::GeographyPoint,
                                               T::Geometry,
                                               T::Point,
                                               T::Ring,
                                               T::LineString,
                                               T::MultiLineString,
                                               T::Polygon,
                                               T::MultiPolygon,
                                               T::Int4Range,
                                               T::Int4MultiRange,
                                               T::Int8Range,
                                               T::Int8MultiRange,
                                               T::NumRange,
                                               T::NumMultiRange,
                                               T::TsRange,
                                               T::TsMultiRange,
                                               T::TsTzRange,
                                               T::TsTzMultiRange,
                                               T::DateRange,
                                               T::DateMultiRange,
                                               T::HllSketch,
                                               T::HStore,
                                               T::Serial,
                                               T::SmallSerial,
                                               T::BigSerial,
                                               T::Xml,
                                               T::Super,
                                               T::PseudoType,
                                               T::UserDefined,
                                               T::Money,
                                               T::SmallMoney,
                                               T::RowVersion,
                                               T::Image,
                                               T::Variant,
                                               T::Object,
                                               T::ObjectIdentifier,
                                               T::Inet,
                                               T::IpAddress,
                                               T::IpPrefix,
                                               T::Ipv4,
                                               T::Ipv6,
                                               T::Unknown,
                                               T::Null,
                                               T::TDigest,
                                               T::Vector,
                                               T::Void,
                                               T::Dynamic,
                                               T::Enum,
                                               T::Enum8,
                                               T::Enum16,
                                               T::Array,
                                               T::List,
                                               T::LowCardinality,
                                               T::Map,
                                               T::Nullable,
                                               T::Range,
                                               T::File,
                                               T::Nested,
                                               T::Struct,
                                               T::AggregateFunction,
                                               T::SimpleAggregateFunction};
  return types;
}

}  // namespace tessoran

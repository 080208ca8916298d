/*
 * Builds the default set of tables for tokenizing SQL: keywords, one-character tokens, string and
 * identifier quotes, comment markers and the string escape. A fresh config is filled field by
 * field and returned by value, so a caller can adapt its own copy to a dialect. The steps do not
 * depend on one another, but the tables overlap in their first characters, so longer forms have to
 * be matched before shorter ones.
 */
#include <utility>

#include "tessoran/tokenizer.h"

namespace tessoran {

TokenizerConfig TokenizerConfig::default_() {
  using T = TokenType;
  TokenizerConfig config;
  // The single quote is the one escape character, as in the SQL rule that a doubled quote stands
  // for one: 'it''s' holds it's. Backslash is not an escape here.
  config.string_escapes = {U'\''};
  // Several spellings may share a type: MINUS and EXCEPT both give Except, END and ENDIF both give
  // End, so the type alone no longer tells them apart. PRIMARY and FOREIGN give PrimaryKey and
  // ForeignKey by themselves, while KEY is a token of its own. Entries are in upper case and hold
  // no spaces, a form to keep when adding one. The table is static and built from literals, so its
  // views stay valid after the return.
  static constexpr std::pair<std::string_view, TokenType> kKeywords[] = {
      {"SELECT", T::Select}, {"FROM", T::From}, {"WHERE", T::Where}, {"AND", T::And},
      {"OR", T::Or}, {"NOT", T::Not}, {"AS", T::As}, {"ON", T::On}, {"JOIN", T::Join},
      {"LEFT", T::Left}, {"RIGHT", T::Right}, {"INNER", T::Inner}, {"OUTER", T::Outer},
      {"OUTPUT", T::Output}, {"FULL", T::Full}, {"CROSS", T::Cross}, {"SEMI", T::Semi},
      {"ANTI", T::Anti}, {"STRAIGHT_JOIN", T::StraightJoin}, {"UNION", T::Union},
      {"EXCEPT", T::Except}, {"MINUS", T::Except}, {"INTERSECT", T::Intersect},
      {"GROUP", T::Group}, {"CUBE", T::Cube}, {"ROLLUP", T::Rollup}, {"WITHIN", T::Within},
      {"ORDER", T::Order}, {"BY", T::By}, {"HAVING", T::Having}, {"LIMIT", T::Limit},
      {"OFFSET", T::Offset}, {"ORDINALITY", T::Ordinality}, {"FETCH", T::Fetch},
      {"FIRST", T::First}, {"NEXT", T::Next}, {"ONLY", T::Only}, {"KEEP", T::Keep},
      {"IGNORE", T::Ignore}, {"INPUT", T::Input}, {"CASE", T::Case}, {"WHEN", T::When},
      {"THEN", T::Then}, {"ELSE", T::Else}, {"END", T::End}, {"ENDIF", T::End}, {"NULL", T::Null},
      {"TRUE", T::True}, {"FALSE", T::False}, {"IS", T::Is}, {"IN", T::In},
      {"BETWEEN", T::Between}, {"OVERLAPS", T::Overlaps}, {"LIKE", T::Like}, {"ILIKE", T::ILike},
      {"RLIKE", T::RLike}, {"REGEXP", T::RLike}, {"ESCAPE", T::Escape}, {"EXISTS", T::Exists},
      {"DISTINCT", T::Distinct}, {"ALL", T::All}, {"WITH", T::With}, {"CREATE", T::Create},
      {"DROP", T::Drop}, {"ALTER", T::Alter}, {"TRUNCATE", T::Truncate}, {"TABLE", T::Table},
      {"VIEW", T::View}, {"INDEX", T::Index}, {"COLUMN", T::Column}, {"CONSTRAINT", T::Constraint},
      {"ADD", T::Add}, {"CASCADE", T::Cascade}, {"RESTRICT", T::Restrict}, {"RENAME", T::Rename},
      {"TEMPORARY", T::Temporary}, {"TEMP", T::Temporary}, {"UNIQUE", T::Unique},
      {"PRIMARY", T::PrimaryKey}, {"FOREIGN", T::ForeignKey}, {"KEY", T::Key}, {"KILL", T::Kill},
      {"REFERENCES", T::References}, {"DEFAULT", T::Default}, {"DECLARE", T::Declare},
      {"AUTO_INCREMENT", T::AutoIncrement}, {"AUTOINCREMENT", T::AutoIncrement},
      {"MATERIALIZED", T::Materialized}, {"REPLACE", T::Replace}, {"TO", T::To},
      {"INSERT", T::Insert}, {"OVERWRITE", T::Overwrite}, {"UPDATE", T::Update}, {"USE", T::Use},
      {"WAREHOUSE", T::Warehouse}, {"GLOB", T::Glob}, {"DELETE", T::Delete}, {"MERGE", T::Merge},
      {"CACHE", T::Cache}, {"UNCACHE", T::Uncache}, {"REFRESH", T::Refresh}, {"GRANT", T::Grant},
      {"REVOKE", T::Revoke}, {"COMMENT", T::Comment}, {"COLLATE", T::Collate}, {"INTO", T::Into},
      {"VALUES", T::Values}, {"SET", T::Set}, {"SETTINGS", T::Settings},
      {"SEPARATOR", T::Separator}, {"ASC", T::Asc}, {"DESC", T::Desc}, {"NULLS", T::Nulls},
      {"RESPECT", T::Respect}, {"LAST", T::Last}, {"IF", T::If}, {"CAST", T::Cast},
      {"TRY_CAST", T::TryCast}, {"SAFE_CAST", T::SafeCast}, {"OVER", T::Over},
      {"PARTITION", T::Partition}, {"PLACING", T::Placing}, {"WINDOW", T::Window},
      {"ROWS", T::Rows}, {"RANGE", T::Range}, {"FILTER", T::Filter}, {"NATURAL", T::Natural},
      {"USING", T::Using}, {"UNBOUNDED", T::Unbounded}, {"PRECEDING", T::Preceding},
      {"FOLLOWING", T::Following}, {"CURRENT", T::Current}, {"ROW", T::Row}, {"GROUPS", T::Groups},
      {"RECURSIVE", T::Recursive}, {"BOTH", T::Both}, {"LEADING", T::Leading},
      {"TRAILING", T::Trailing}, {"INTERVAL", T::Interval}, {"TOP", T::Top},
      {"QUALIFY", T::Qualify}, {"SAMPLE", T::Sample}, {"TABLESAMPLE", T::TableSample},
      {"BERNOULLI", T::Bernoulli}, {"SYSTEM", T::System}, {"BLOCK", T::Block}, {"SEED", T::Seed},
      {"REPEATABLE", T::Repeatable}, {"TIES", T::Ties}, {"LATERAL", T::Lateral},
      {"LAMBDA", T::Lambda}, {"APPLY", T::Apply}, {"CONNECT", T::Connect}, {"CLUSTER", T::Cluster},
      {"DISTRIBUTE", T::Distribute}, {"SORT", T::Sort}, {"PIVOT", T::Pivot},
      {"PREWHERE", T::Prewhere}, {"UNPIVOT", T::Unpivot}, {"FOR", T::For}, {"ANY", T::Any},
      {"SOME", T::Some}, {"ASOF", T::AsOf}, {"PERCENT", T::Percent}, {"EXCLUDE", T::Exclude},
      {"NO", T::No}, {"OTHERS", T::Others}, {"OPERATOR", T::Operator}, {"SCHEMA", T::Schema},
      {"NAMESPACE", T::Namespace}, {"DATABASE", T::Database}, {"FUNCTION", T::Function},
      {"PROCEDURE", T::Procedure}, {"PROC", T::Procedure}, {"SEQUENCE", T::Sequence},
      {"TRIGGER", T::Trigger}, {"TYPE", T::Type}, {"DOMAIN", T::Domain}, {"RETURNS", T::Returns},
      {"RETURNING", T::Returning}, {"LANGUAGE", T::Language}, {"ROLLBACK", T::Rollback},
      {"COMMIT", T::Commit}, {"BEGIN", T::Begin}, {"DESCRIBE", T::Describe},
      {"PRESERVE", T::Preserve}, {"TRANSACTION", T::Transaction}, {"SAVEPOINT", T::Savepoint},
      {"BODY", T::Body}, {"INCREMENT", T::Increment}, {"MINVALUE", T::Minvalue},
      {"MAXVALUE", T::Maxvalue}, {"CYCLE", T::Cycle}, {"NOCYCLE", T::NoCycle}, {"PRIOR", T::Prior},
      {"MATCH", T::Match}, {"MATCH_RECOGNIZE", T::MatchRecognize}, {"MEASURES", T::Measures},
      {"PATTERN", T::Pattern}, {"DEFINE", T::Define}, {"RUNNING", T::Running}, {"FINAL", T::Final},
      {"OWNED", T::Owned}, {"AFTER", T::After}, {"BEFORE", T::Before}, {"INSTEAD", T::Instead},
      {"EACH", T::Each}, {"STATEMENT", T::Statement}, {"REFERENCING", T::Referencing},
      {"OLD", T::Old}, {"NEW", T::New}, {"OF", T::Of}, {"CHECK", T::Check}, {"START", T::Start},
      {"ENUM", T::Enum}, {"AUTHORIZATION", T::Authorization}, {"RESTART", T::Restart},
      {"DATE", T::Date}, {"TIME", T::Time}, {"TIMESTAMP", T::Timestamp}, {"DATETIME", T::DateTime},
      {"GENERATED", T::Generated}, {"IDENTITY", T::Identity}, {"ALWAYS", T::Always},
      {"LOAD", T::Load}, {"LOCAL", T::Local}, {"INPATH", T::Inpath},
      {"INPUTFORMAT", T::InputFormat}, {"SERDE", T::Serde},
      {"SERDEPROPERTIES", T::SerdeProperties}, {"FORMAT", T::Format}, {"PRAGMA", T::Pragma},
      {"SHOW", T::Show}, {"SIBLINGS", T::Siblings}, {"COPY", T::Copy}, {"PUT", T::Put},
      {"GET", T::Get}, {"EXEC", T::Execute}, {"EXECUTE", T::Execute}, {"ISNULL", T::IsNull},
      {"NOTNULL", T::NotNull},
  };
  // Aliases get entries of their own, so REGEXP is found as well as RLIKE although both carry one
  // type.
  for (const auto& [word, type] : kKeywords) config.keywords.insert(word, type);
  // Assignment replaces the whole table. Operators of two characters, such as <=, are not listed,
  // but their first character is, so a longer match has to be tried first. The percent sign gives
  // the same Percent type as the keyword PERCENT; only context or the token's text can separate
  // them.
  config.single_tokens = {
      {U'(', T::LParen},  {U')', T::RParen},    {U'[', T::LBracket}, {U']', T::RBracket},
      {U'{', T::LBrace},  {U'}', T::RBrace},    {U',', T::Comma},    {U'.', T::Dot},
      {U';', T::Semicolon}, {U'+', T::Plus},    {U'-', T::Dash},     {U'*', T::Star},
      {U'/', T::Slash},   {U'%', T::Percent},   {U'&', T::Amp},      {U'|', T::Pipe},
      {U'^', T::Caret},   {U'~', T::Tilde},     {U'<', T::Lt},       {U'>', T::Gt},
      {U'=', T::Eq},      {U'!', T::Exclamation}, {U':', T::Colon},  {U'@', T::DAt},
      {U'#', T::Hash},    {U'$', T::Dollar},    {U'?', T::Parameter},
  };
  // Delimiters are strings here because the second is three characters long. It begins with the
  // double quote that also opens an identifier, so it has to be tested first, or """a""" would be
  // taken for a quoted identifier.
  config.quotes = {{"'", "'"}, {"\"\"\"", "\"\"\""}};
  // These are single characters, opening then closing. Both pairs close with the character that
  // opened them; square brackets are not quotes here but plain tokens.
  config.identifiers = {{U'"', U'"'}, {U'`', U'`'}};
  // No closing marker means the comment has no delimiter to look for: in SQL, -- runs to the end
  // of the line. Both openers start with characters that are also single tokens, Dash and Slash,
  // so comments have to be recognized before those.
  config.comment_delimiters = {{"--", std::nullopt}, {"/*", "*/"}};
  return config;
}

}  // namespace tessoran

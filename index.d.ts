// Type declarations of quenlith-core: the 35 functions, the `Schema` class and their results, as
// docs/api.md describes them. Results are plain objects with snake_case keys; a field that may be
// absent is typed `| null` when it is written as null, and optional (`?`) when it is left out.

/** A dialect name, any case; `postgresql` and `mssql` are accepted for `postgres` and `tsql`. */
export type Dialect =
  | 'generic' | 'snowflake' | 'postgres' | 'bigquery' | 'databricks' | 'duckdb' | 'athena'
  | 'clickhouse' | 'cockroachdb' | 'datafusion' | 'doris' | 'dremio' | 'drill' | 'druid' | 'dune'
  | 'exasol' | 'fabric' | 'hive' | 'materialize' | 'mysql' | 'oracle' | 'presto' | 'redshift'
  | 'risingwave' | 'singlestore' | 'solr' | 'spark' | 'sqlite' | 'starrocks' | 'tableau'
  | 'teradata' | 'tidb' | 'trino' | 'tsql'
  | (string & {});

/** An optional argument: left out, `undefined` or `null` takes the default. */
type Optional<T> = T | null | undefined;

export type LineageDepth = 'basic' | 'deep' | 'full';

/** The error thrown by a call with bad arguments or failing engine: `code` is the Node-API status. */
export interface QuenlithError extends Error {
  code: 'StringExpected' | 'NumberExpected' | 'InvalidArg' | 'GenericFailure' | (string & {});
}

// ---------------------------------------------------------------------------------------------
// Schema

export interface ColumnStatistics {
  n_distinct?: number | null;
  null_fraction?: number | null;
  min_value?: string | null;
  max_value?: string | null;
  most_common_values?: unknown[];
  avg_bytes?: number | null;
  compression_ratio?: number | null;
}

export interface TableStatistics {
  row_count?: number | null;
  avg_row_bytes?: number | null;
  partitioned?: boolean;
  partition_columns?: string[];
  correlated_columns?: string[][];
  partition_count?: number | null;
  total_bytes?: number | null;
  historical_scan_median?: number | null;
}

export interface SchemaColumn {
  name: string;
  type: string;
  nullable: boolean;
  description: string | null;
  tags: string[];
  synonyms: string[];
  statistics: ColumnStatistics | null;
}

export interface ForeignKey {
  columns: string[];
  references: { table: string; columns: string[] };
}

export interface SchemaTable {
  columns: SchemaColumn[];
  description: string | null;
  database: string | null;
  schema: string | null;
  primary_key: string[] | null;
  foreign_keys: ForeignKey[];
  statistics: TableStatistics | null;
  clustering_keys: string[] | null;
}

export interface ColumnReference {
  table: string;
  column: string;
}

export interface GlossaryTerm {
  term: string;
  definition: string;
  column_ref: ColumnReference | null;
  synonyms: string[];
  description: string | null;
}

/** `schema.toJson()`: the layout the YAML and JSON loaders read. */
export interface SchemaJson {
  version: string;
  dialect: string;
  database: string | null;
  schema_name: string | null;
  tables: Record<string, SchemaTable>;
  glossary: { terms: Record<string, GlossaryTerm> } | null;
}

/** A database description. Made only by the static factories or `importDdl`; never changes. */
export declare class Schema {
  private constructor();
  /** Reads a schema from YAML text. */
  static fromYaml(text: string): Schema;
  /** Reads a schema from JSON text of the same layout. */
  static fromJson(text: string): Schema;
  /** Reads the CREATE TABLE statements of a DDL text (dialect default `generic`). */
  static fromDdl(ddl: string, dialect?: Optional<Dialect>): Schema;
  /** Reads a schema file: `.yaml`, `.yml`, `.json` or `.sql`. */
  static fromFile(path: string): Schema;
  /** The same loader as `fromFile`. */
  static fromYamlFile(path: string): Schema;
  /** The number of tables. */
  readonly length: number;
  /** The table names, sorted by byte order. */
  tableNames(): string[];
  /** The column names of one table in declaration order, or null when there is no such table. */
  columnNames(table: string): string[] | null;
  toJson(): SchemaJson;
  /** Pretty JSON text (two-space indent). */
  toString(): string;
}

export type SchemaChange =
  | { type: 'table_added' | 'table_removed'; table: string }
  | { type: 'column_added'; table: string; column: string; data_type: string }
  | { type: 'column_removed'; table: string; column: string }
  | { type: 'column_type_changed'; table: string; column: string; old_type: string; new_type: string }
  | { type: 'nullability_changed'; table: string; column: string; old_nullable: boolean; new_nullable: boolean };

export interface SchemaDiff {
  changes: SchemaChange[];
  has_breaking_changes: boolean;
  summary: string;
}

export interface TermMatch {
  term: string;
  matched_column: ColumnReference | null;
  matched_definition: string | null;
  confidence: number;
  source: 'ExactTerm' | 'Synonym' | 'Description' | 'FuzzyName' | 'ColumnSynonym';
}

export interface IntrospectionQueries {
  database_type: string;
  columns_query: string;
  primary_keys_query: string;
  foreign_keys_query: string;
}

export function exportDdl(schema: Schema): string;
export function importDdl(ddl: string, dialect?: Optional<Dialect>): Schema;
export function diffSchemas(oldSchema: Schema, newSchema: Schema): SchemaDiff;
export function resolveTerm(term: string, schema: Schema): TermMatch[];
export function introspectionSql(dbType: string, database: string, schemaName?: Optional<string>): IntrospectionQueries;

// ---------------------------------------------------------------------------------------------
// Validation and analysis

export type ValidationErrorCode = 'E000' | 'E001' | 'E002' | 'E003' | 'E004' | 'E005' | 'E006' | 'E099';

export type ValidationErrorKind =
  | { type: 'SyntaxError' }
  | { type: 'TableNotFound'; table: string }
  | { type: 'ColumnNotFound'; table: string | null; column: string }
  | { type: 'TypeMismatch'; expected: string; found: string }
  | { type: 'AmbiguousColumn'; column: string; candidates: string[] }
  | { type: 'InvalidJoin'; reason: string }
  | { type: 'UnsupportedDialectFeature'; feature: string; dialect: string }
  | { type: 'Other'; detail: string };

export interface ErrorLocation {
  line: number;
  column: number;
}

export interface ValidationSuggestion {
  kind:
    | { type: 'DidYouMean'; name: string }
    | { type: 'AddQualification'; qualified: string }
    | { type: 'UseAlternative'; alternative: string };
  message: string;
  confidence: number;
}

export interface ValidationError {
  code: ValidationErrorCode;
  kind: ValidationErrorKind;
  message: string;
  location: ErrorLocation | null;
  suggestions: ValidationSuggestion[];
}

export interface ValidationWarning {
  code: string;
  message: string;
  location: ErrorLocation | null;
}

export interface QueryMetadata {
  tables_referenced: string[];
  join_count: number;
  has_aggregation: boolean;
  has_subquery: boolean;
  complexity: 'low' | 'medium' | 'high';
}

export interface ValidationResult {
  valid: boolean;
  errors: ValidationError[];
  warnings: ValidationWarning[];
  metadata: QueryMetadata;
}

export type PlanJoinType =
  | 'inner' | 'left' | 'right' | 'full' | 'cross' | 'left_semi' | 'left_anti' | 'right_semi' | 'right_anti';

export type PlanOperation =
  | { type: 'table_scan'; table: string; columns_read: string[]; filters: string[] }
  | { type: 'join'; join_type: PlanJoinType; left: string; right: string; condition: string }
  | { type: 'filter'; predicate: string }
  | { type: 'aggregate'; group_by: string[]; functions: string[] }
  | { type: 'sort'; order_by: { column: string; direction: 'asc' | 'desc'; nulls_first: boolean }[] }
  | { type: 'limit'; limit?: number; offset?: number }
  | { type: 'projection'; columns: string[] }
  | { type: 'window'; function: string; partition_by: string[]; order_by: string[] }
  | { type: 'subquery'; alias: string; inner_steps: PlanStep[] }
  | { type: 'union'; all: boolean; branches: number }
  | { type: 'distinct' }
  | { type: 'empty_relation' };

export interface PlanStep {
  step: number;
  operation: PlanOperation;
}

export interface PlanLineage {
  tables: string[];
  columns_read: ColumnReference[];
  columns_output: {
    alias: string;
    source: { type: 'direct_ref'; table: string; column: string } | { type: 'expression'; expr: string };
  }[];
  join_graph: { left_table: string; right_table: string; join_type: PlanJoinType; on_columns: [string, string][] }[];
}

export interface CostSignals {
  complexity: 'low' | 'moderate' | 'high' | 'extreme';
  complexity_score: number;
  join_count: number;
  has_aggregation: boolean;
  has_subquery: boolean;
  has_window_function: boolean;
  has_limit: boolean;
  has_cross_join: boolean;
  uses_select_star: boolean;
  has_distinct: boolean;
  has_union: boolean;
  table_count: number;
  filter_count: number;
  unfiltered_scans: string[];
  risk_flags: { severity: 'info' | 'warning' | 'critical'; flag: string; detail: string }[];
}

export interface Explanation {
  summary: string;
  plan_steps: PlanStep[];
  lineage: PlanLineage;
  cost_signals: CostSignals;
  suggestions: {
    kind: 'add_filter' | 'add_limit' | 'avoid_cross_join' | 'remove_select_star' | 'remove_redundant_distinct';
    message: string;
    priority: 'low' | 'medium' | 'high';
  }[];
}

export interface ExplainResponse {
  valid: boolean;
  /** Present only when the query validated. */
  explanation?: Explanation;
  validation: {
    error_count: number;
    warning_count: number;
    errors: ValidationError[];
    warnings: ValidationWarning[];
  };
  metadata: { dialect: string; plan_node_count: number; analysis_time_ms: number };
}

export type Severity = 'error' | 'warning' | 'info';

export interface SemanticFinding {
  rule:
    | 'missing_join_condition' | 'wrong_join_key' | 'aggregate_without_group_by' | 'where_vs_having'
    | 'duplicate_counting' | 'unnecessary_distinct' | 'null_unsafe_comparison' | 'filter_order'
    | 'implicit_type_coercion' | 'self_join_without_alias';
  severity: Severity;
  message: string;
  explanation: string;
  suggestion?: string;
  confidence: number;
}

export interface SemanticCheckResult {
  valid: boolean;
  semantic_score: number;
  findings: SemanticFinding[];
  passed_checks: string[];
  validation_errors: string[];
}

export interface EquivalenceResult {
  equivalent: boolean;
  confidence: number;
  differences: {
    aspect: 'columns' | 'tables' | 'filters' | 'joins' | 'aggregation' | 'ordering' | 'limit';
    description: string;
    severity: 'structural' | 'semantic' | 'minor';
  }[];
  output_compatible: boolean;
  validation_errors: string[];
}

export interface Fix {
  action: 'replace_table' | 'replace_column' | 'qualify_column' | 'remove_alias' | 'add_alias' | 'use_alternative';
  original: string;
  replacement: string;
  confidence: number;
  explanation: string;
  location?: ErrorLocation;
}

export interface FixResult {
  original_sql: string;
  fixed: boolean;
  fixed_sql: string;
  fixes_applied: Fix[];
  unfixable_errors: { error: ValidationError; reason: string }[];
  post_fix_valid: boolean;
  iterations: number;
  fix_time_ms: number;
}

export interface QueryScore {
  syntax_valid: boolean;
  lint_score: number;
  safety_score: number;
  complexity_score: number;
  overall: number;
}

export interface CorrectionResult {
  status: 'already_valid' | 'fixed' | 'partial_fix' | 'unfixable';
  original_sql: string;
  corrected_sql?: string;
  iterations: {
    iteration: number;
    input_sql: string;
    validation_errors: string[];
    fix_applied?: string;
    fix_description?: string;
    result: 'fixed' | 'still_invalid' | 'new_errors' | 'skipped';
  }[];
  final_validation?: ValidationResult;
  final_score: QueryScore;
  total_time_ms: number;
}

export interface EvaluationResult {
  sql: string;
  scores: { syntax: number; style: number; safety: number; complexity: number; overall: number };
  overall_grade: 'A' | 'B' | 'C' | 'D' | 'F';
  validation?: ValidationResult;
  lint?: LintResult;
  explain?: ExplainResponse;
  safety: { score: number; method: string };
  total_time_ms: number;
}

export function validate(sql: string, schema: Schema): Promise<ValidationResult>;
export function explain(sql: string, schema: Schema): Promise<ExplainResponse>;
export function checkSemantics(sql: string, schema: Schema): Promise<SemanticCheckResult>;
export function checkEquivalence(sqlA: string, sqlB: string, schema: Schema): Promise<EquivalenceResult>;
export function fix(sql: string, schema: Schema, maxIterations?: Optional<number>): Promise<FixResult>;
export function correct(sql: string, schema: Schema): Promise<CorrectionResult>;
export function evaluate(sql: string, schema: Schema): Promise<EvaluationResult>;

// ---------------------------------------------------------------------------------------------
// Rules and safety

export interface LintFinding {
  /** "L000" (text the rules cannot read), "L001" to "L026" (rules), "L027" to "L031" (tag findings). */
  code: string;
  rule: string;
  severity: Severity;
  message: string;
  suggestion?: string;
  /** The line the finding is placed on, when known. */
  line?: number;
  column?: number;
}

export interface LintResult {
  sql: string;
  findings: LintFinding[];
  error_count: number;
  warning_count: number;
  clean: boolean;
}

/** The policy document `checkPolicy` reads (as JSON text); every key is optional. */
export interface Policy {
  cost_control?: {
    max_joins?: number;
    max_tables?: number;
    block_select_star?: boolean;
    require_limit?: boolean;
    max_limit?: number;
    block_cross_join?: boolean;
    max_complexity_score?: number;
  };
  data_protection?: {
    blocked_tables?: { table: string; message?: string }[];
    blocked_columns?: { table: string; columns: string[]; message?: string }[];
    require_where_clause?: boolean;
  };
  query_patterns?: {
    allowed_statements?: string[];
    block_statements?: string[];
  };
  tag_rules?: { tag: string; action: 'block' | 'warn'; message?: string; exceptions?: string[] }[];
}

export type PolicyCategory = 'cost_control' | 'data_protection' | 'query_patterns' | 'tag_rules' | 'custom';

export type ViolationDetail =
  | { type: 'blocked_column'; table: string; column: string }
  | { type: 'blocked_table'; table: string }
  | { type: 'exceeded_limit'; metric: string; limit: number; actual: number }
  | { type: 'blocked_statement'; statement: string }
  | { type: 'blocked_pattern'; pattern: string }
  | { type: 'tag_violation'; tag: string; table: string; column: string }
  | { type: 'custom_rule'; detail: string };

export interface PolicyCheckResult {
  allowed: boolean;
  violations: {
    rule: string;
    category: PolicyCategory;
    severity: Severity;
    message: string;
    detail: ViolationDetail;
    remediation?: string;
  }[];
  warnings: { rule: string; category: PolicyCategory; message: string }[];
  policies_evaluated: number;
  audit: {
    timestamp: string;
    sql_hash: string;
    allowed: boolean;
    violation_count: number;
    warning_count: number;
    policies_checked: number;
    evaluation_time_ms: number;
  };
}

export type ThreatRule =
  | 'multi_statement' | 'union_injection' | 'comment_injection' | 'transaction_escape'
  | 'stacked_queries' | 'tautology_attack' | 'sleep_attack' | 'info_schema_probe'
  | 'string_concat_predicate' | 'encoding_bypass';

export interface Threat {
  rule: ThreatRule;
  severity: 'low' | 'medium' | 'high' | 'critical';
  message: string;
  detail: string;
  matched_pattern: string;
  /** [byte offset, length] of the match, when the threat comes from one. */
  location?: [number, number];
}

export interface ScanResult {
  safe: boolean;
  threats: Threat[];
  risk_score: number;
  statement_count: number;
  statement_types: string[];
}

export function lint(sql: string, schema: Schema): LintResult;
/** `policy` is the policy document as JSON text (see `Policy`). */
export function checkPolicy(sql: string, schema: Schema, policy: string): Promise<PolicyCheckResult>;
export function isSafe(sql: string): boolean;
export function scanSql(sql: string): ScanResult;

// ---------------------------------------------------------------------------------------------
// Personal data

/** A classification name, or `{ Custom: name }` for a kind of its own (such as passport). */
export type PiiClassification =
  | 'Email' | 'Phone' | 'SSN' | 'Name' | 'Address' | 'Financial' | 'Health' | 'DateOfBirth'
  | 'IPAddress' | 'None'
  | { Custom: string };

export type PiiRiskLevel = 'None' | 'Low' | 'Medium' | 'High';

export interface PiiColumn {
  table: string;
  column: string;
  classification: PiiClassification;
  confidence: number;
  detection_method: 'tag' | 'name_pattern' | 'none';
  suggested_masking: string | null;
}

export interface PiiReport {
  columns: PiiColumn[];
  pii_count: number;
  total_columns: number;
  risk_level: PiiRiskLevel;
}

export interface QueryPiiResult {
  accesses_pii: boolean;
  pii_columns: { table: string; column: string; classification: PiiClassification; suggested_masking: string | null }[];
  suggested_alternatives: string[];
  risk_level: PiiRiskLevel;
}

export function classifyPii(schema: Schema): PiiReport;
export function checkQueryPii(sql: string, schema: Schema): QueryPiiResult;

// ---------------------------------------------------------------------------------------------
// Lineage

export interface LineageEdge {
  source: string;
  target: string;
  lineage_type: 'direct' | 'indirect';
  lens_type: 'Original' | 'Alias' | 'Transformation' | 'Not sure' | 'Non select';
  lens_code: { expression: string; step_type: string }[];
}

export interface ColumnLineageResult {
  tier: string;
  depth: LineageDepth;
  /** Each output column to its source columns. */
  column_dict: Record<string, string[]>;
  column_lineage: LineageEdge[];
  source_tables: string[];
  errors: string[];
  default_database: string | null;
  default_schema: string | null;
}

export interface LineageDiff {
  added_columns: string[];
  removed_columns: string[];
  modified_columns: string[];
  affected_downstream: LineageEdge[];
  before: ColumnLineageResult;
  after: ColumnLineageResult;
}

export interface TrackLineageResult {
  queries: {
    source_tables: string[];
    target_tables: string[];
    edges: { source: ColumnReference; target: ColumnReference; transform_type: 'direct' | 'aggregate' | 'transform' }[];
    output_columns: string[];
  }[];
  dependency_order: string[];
  impact_map: { source: ColumnReference; affected: ColumnReference[] }[];
}

export function columnLineage(
  sql: string,
  dialect?: Optional<Dialect>,
  schema?: Optional<Schema>,
  defaultDatabase?: Optional<string>,
  defaultSchema?: Optional<string>,
  depth?: Optional<LineageDepth>,
): ColumnLineageResult;
export function diffLineage(
  sqlBefore: string,
  sqlAfter: string,
  dialect?: Optional<Dialect>,
  schema?: Optional<Schema>,
  defaultDatabase?: Optional<string>,
  defaultSchema?: Optional<string>,
  depth?: Optional<LineageDepth>,
): LineageDiff;
export function trackLineage(queries: string[], schema: Schema, depth?: Optional<LineageDepth>): TrackLineageResult;

// ---------------------------------------------------------------------------------------------
// SQL library

export interface TranspileResult {
  original_sql: string;
  source_dialect: string;
  target_dialect: string;
  /** One text per statement; empty on failure. */
  transpiled_sql: string[];
  success: boolean;
  /** Only on failure. */
  error?: string;
}

export interface FormatResult {
  original_sql: string;
  formatted_sql: string;
  dialect: string;
  success: boolean;
  /** Only on failure. */
  error?: string;
}

export interface QueryComparison {
  identical: boolean;
  diff_count: number;
  diffs: { change_type: 'insert' | 'remove' | 'move' | 'update' | 'keep'; description: string }[];
}

export interface QueryMetadataSummary {
  tables: string[];
  columns: string[];
  functions: string[];
  has_subqueries: boolean;
  has_aggregation: boolean;
  has_window_functions: boolean;
  node_count: number;
}

export function transpile(sql: string, from: Dialect, to: Dialect): TranspileResult;
export function formatSql(sql: string, dialect?: Optional<Dialect>): FormatResult;
export function compareQueries(sqlA: string, sqlB: string, dialect?: Optional<Dialect>): QueryComparison;
export function extractMetadata(sql: string, dialect?: Optional<Dialect>): QueryMetadataSummary;
export function extractOutputColumns(sql: string, dialect?: Optional<Dialect>): string[];

// ---------------------------------------------------------------------------------------------
// Query assistance

export interface RewriteResult {
  original_sql: string;
  suggestions: { rule: string; explanation: string; rewritten_sql: string; improvement: string; confidence: number }[];
  index_suggestions: { table: string; columns: string[]; reason: string; ddl: string }[];
}

export interface CompletionResult {
  cursor_offset: number;
  /** `table`, `column`, `column (qualified: q)`, `keyword`, `function` or `join_condition`. */
  context: string;
  items: {
    label: string;
    kind: 'table' | 'column' | 'function' | 'keyword' | 'alias' | 'join_condition' | 'schema';
    detail: string;
    score: number;
    documentation?: string;
  }[];
}

export interface TestGenerationResult {
  sql: string;
  test_cases: {
    name: string;
    category: string;
    description: string;
    inputs: { column: string; value: string; data_type: string }[];
    expected: 'returns_rows' | 'returns_empty' | 'should_error' | { row_count: number };
  }[];
  columns_analyzed: string[];
  tables_referenced: string[];
}

export type MigrationRisk = 'safe' | 'caution' | 'dangerous' | 'destructive';

export interface MigrationAnalysis {
  sql: string;
  overall_risk: MigrationRisk;
  findings: { risk: MigrationRisk; operation: string; message: string; mitigation?: string; rollback_sql?: string }[];
  safe: boolean;
  rollback_sql?: string;
}

export interface DbtProject {
  name: string;
  models: {
    name: string;
    path: string;
    sql: string;
    raw_sql: string;
    refs: string[];
    sources: { source_name: string; table_name: string }[];
    materialization?: string;
    description?: string;
  }[];
  build_order: string[];
  warnings: string[];
}

export function rewrite(sql: string, schema: Schema): RewriteResult;
export function complete(sql: string, cursor: number, schema: Schema): CompletionResult;
export function generateTests(sql: string, schema: Schema): TestGenerationResult;
export function analyzeMigration(sql: string, schema: Schema): MigrationAnalysis;
export function parseDbtProject(dir: string): DbtProject;

// ---------------------------------------------------------------------------------------------
// Prompt context

export interface PrunedSchema {
  relevant_tables: string[];
  total_tables: number;
  tables_pruned: number;
  pruned_schema_yaml: string;
}

export interface OptimizedContext {
  compressed_schema: string;
  level_used: 'fingerprint' | 'table_list' | 'column_names' | 'full_relevant' | 'full';
  estimated_tokens: number;
  tables_included: number;
  tables_total: number;
  compression_ratio: number;
  fingerprint: string;
}

export function pruneSchema(sql: string, schema: Schema): PrunedSchema;
export function optimizeContext(schema: Schema): OptimizedContext;
export function optimizeForQuery(sql: string, schema: Schema): OptimizedContext;
export function schemaFingerprint(schema: Schema): string;

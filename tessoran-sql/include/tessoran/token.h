#pragma once
// Lexical tokens: the kinds the tokenizer produces and the parser consumes, and the token record.
#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/core.h>

namespace tessoran {

// Every token kind, in numbering order (LParen = 0 ... Eof = 532). The order is part of the
// interface: the keyword test and the token-kind sets are stated over it.
// clang-format off
#define TESSORAN_TOKEN_TYPES(X) \
    X(LParen) X(RParen) X(LBracket) X(RBracket) X(LBrace) X(RBrace) X(Comma) X(Dot) X(Dash) X(Plus) \
    X(Colon) X(DotColon) X(DColon) X(DColonDollar) X(DColonPercent) X(DColonQMark) X(DQMark) \
    X(Semicolon) X(Star) X(Backslash) X(Slash) X(Lt) X(Lte) X(Gt) X(Gte) X(Not) X(Eq) X(Neq) \
    X(NullsafeEq) X(ColonEq) X(ColonGt) X(NColonGt) X(And) X(Or) X(Amp) X(DPipe) X(PipeGt) X(Pipe) \
    X(PipeSlash) X(DPipeSlash) X(Caret) X(CaretAt) X(LtLt) X(GtGt) X(Tilde) X(Arrow) X(DArrow) \
    X(FArrow) X(Hash) X(HashArrow) X(DHashArrow) X(LrArrow) X(DAt) X(AtAt) X(LtAt) X(AtGt) X(Dollar) \
    X(Parameter) X(Session) X(SessionParameter) X(SessionUser) X(DAmp) X(AmpLt) X(AmpGt) X(Adjacent) \
    X(Xor) X(DStar) X(QMarkAmp) X(QMarkPipe) X(HashDash) X(Exclamation) X(UriStart) X(BlockStart) \
    X(BlockEnd) X(Space) X(Break) X(BlockComment) X(LineComment) X(String) X(DollarString) \
    X(TripleDoubleQuotedString) X(TripleSingleQuotedString) X(Number) X(Identifier) \
    X(QuotedIdentifier) X(Database) X(Column) X(ColumnDef) X(Schema) X(Table) X(Warehouse) X(Stage) \
    X(Streamlit) X(Var) X(BitString) X(HexString) X(HexNumber) X(ByteString) X(NationalString) \
    X(EscapeString) X(RawString) X(HeredocString) X(HeredocStringAlternative) X(UnicodeString) \
    X(Bit) X(Boolean) X(TinyInt) X(UTinyInt) X(SmallInt) X(USmallInt) X(MediumInt) X(UMediumInt) \
    X(Int) X(UInt) X(BigInt) X(UBigInt) X(BigNum) X(Int128) X(UInt128) X(Int256) X(UInt256) X(Float) \
    X(Double) X(UDouble) X(Decimal) X(Decimal32) X(Decimal64) X(Decimal128) X(Decimal256) \
    X(DecFloat) X(UDecimal) X(BigDecimal) X(Char) X(NChar) X(VarChar) X(NVarChar) X(BpChar) X(Text) \
    X(MediumText) X(LongText) X(Blob) X(MediumBlob) X(LongBlob) X(TinyBlob) X(TinyText) X(Name) \
    X(Binary) X(VarBinary) X(Json) X(JsonB) X(Time) X(TimeTz) X(TimeNs) X(Timestamp) X(TimestampTz) \
    X(TimestampLtz) X(TimestampNtz) X(TimestampS) X(TimestampMs) X(TimestampNs) X(DateTime) \
    X(DateTime2) X(DateTime64) X(SmallDateTime) X(Date) X(Date32) X(Int4Range) X(Int4MultiRange) \
    X(Int8Range) X(Int8MultiRange) X(NumRange) X(NumMultiRange) X(TsRange) X(TsMultiRange) \
    X(TsTzRange) X(TsTzMultiRange) X(DateRange) X(DateMultiRange) X(Uuid) X(Geography) \
    X(GeographyPoint) X(Nullable) X(Geometry) X(Point) X(Ring) X(LineString) X(LocalTime) \
    X(LocalTimestamp) X(SysTimestamp) X(MultiLineString) X(Polygon) X(MultiPolygon) X(HllSketch) \
    X(HStore) X(Super) X(Serial) X(SmallSerial) X(BigSerial) X(Xml) X(Year) X(UserDefined) X(Money) \
    X(SmallMoney) X(RowVersion) X(Image) X(Variant) X(Object) X(Inet) X(IpAddress) X(IpPrefix) \
    X(Ipv4) X(Ipv6) X(Enum) X(Enum8) X(Enum16) X(FixedString) X(LowCardinality) X(Nested) \
    X(AggregateFunction) X(SimpleAggregateFunction) X(TDigest) X(Unknown) X(Vector) X(Dynamic) \
    X(Void) X(Add) X(Alias) X(Alter) X(All) X(Anti) X(Any) X(Apply) X(Array) X(Asc) X(AsOf) \
    X(Attach) X(AutoIncrement) X(Begin) X(Between) X(BulkCollectInto) X(Cache) X(Cascade) X(Case) \
    X(CharacterSet) X(Cluster) X(ClusterBy) X(Collate) X(Command) X(Comment) X(Commit) X(Preserve) \
    X(Connect) X(ConnectBy) X(Constraint) X(Copy) X(Create) X(Cross) X(Cube) X(CurrentDate) \
    X(CurrentDateTime) X(CurrentSchema) X(CurrentTime) X(CurrentTimestamp) X(CurrentUser) \
    X(CurrentRole) X(CurrentCatalog) X(Declare) X(Default) X(Delete) X(Desc) X(Describe) X(Detach) \
    X(Dictionary) X(Distinct) X(Distribute) X(DistributeBy) X(Div) X(Drop) X(Else) X(End) X(Escape) \
    X(Except) X(Execute) X(Exists) X(False) X(Fetch) X(File) X(FileFormat) X(Filter) X(Final) \
    X(First) X(For) X(Force) X(ForeignKey) X(Format) X(From) X(Full) X(Function) X(Get) X(Glob) \
    X(Global) X(Grant) X(GroupBy) X(GroupingSets) X(Having) X(Hint) X(Ignore) X(ILike) X(In) \
    X(Index) X(IndexedBy) X(Inner) X(Input) X(Insert) X(Install) X(Intersect) X(Interval) X(Into) \
    X(Inpath) X(InputFormat) X(Introducer) X(IRLike) X(Is) X(IsNull) X(Join) X(JoinMarker) X(Keep) \
    X(Key) X(Kill) X(Lambda) X(Language) X(Lateral) X(Left) X(Like) X(NotLike) X(NotILike) \
    X(NotRLike) X(NotIRLike) X(Limit) X(List) X(Load) X(Local) X(Lock) X(Map) X(Match) \
    X(MatchCondition) X(MatchRecognize) X(MemberOf) X(Materialized) X(Merge) X(Mod) X(Model) \
    X(Natural) X(Next) X(NoAction) X(Nothing) X(NotNull) X(Null) X(ObjectIdentifier) X(Offset) X(On) \
    X(Only) X(Operator) X(OrderBy) X(OrderSiblingsBy) X(Ordered) X(Ordinality) X(Out) X(Outer) \
    X(Output) X(Over) X(Overlaps) X(Overwrite) X(Partition) X(PartitionBy) X(Percent) X(Pivot) \
    X(Placeholder) X(Positional) X(Pragma) X(Prewhere) X(PrimaryKey) X(Procedure) X(Properties) \
    X(PseudoType) X(Put) X(Qualify) X(Quote) X(QDColon) X(Range) X(Recursive) X(Refresh) X(Rename) \
    X(Replace) X(Returning) X(Revoke) X(References) X(Restrict) X(Right) X(RLike) X(Rollback) \
    X(Rollup) X(Row) X(Rows) X(Select) X(Semi) X(Savepoint) X(Separator) X(Sequence) X(Serde) \
    X(SerdeProperties) X(Set) X(Settings) X(Show) X(Siblings) X(SimilarTo) X(Some) X(Sort) X(SortBy) \
    X(SoundsLike) X(StartWith) X(StorageIntegration) X(StraightJoin) X(Struct) X(Summarize) \
    X(TableSample) X(Sample) X(Bernoulli) X(System) X(Block) X(Seed) X(Repeatable) X(Tag) \
    X(Temporary) X(Transaction) X(To) X(Top) X(Then) X(True) X(Truncate) X(Uncache) X(Union) \
    X(Unnest) X(Unpivot) X(Update) X(Use) X(Using) X(Values) X(View) X(SemanticView) X(Volatile) \
    X(When) X(Where) X(Window) X(With) X(Ties) X(Exclude) X(No) X(Others) X(Unique) X(UtcDate) \
    X(UtcTime) X(UtcTimestamp) X(VersionSnapshot) X(TimestampSnapshot) X(Option) X(Sink) X(Source) \
    X(Analyze) X(Namespace) X(Export) X(As) X(By) X(Nulls) X(Respect) X(Last) X(If) X(Cast) \
    X(TryCast) X(SafeCast) X(Count) X(Extract) X(Substring) X(Trim) X(Leading) X(Trailing) X(Both) \
    X(Position) X(Overlaying) X(Placing) X(Treat) X(Within) X(Group) X(Order) X(Unbounded) \
    X(Preceding) X(Following) X(Current) X(Groups) X(Trigger) X(Type) X(Domain) X(Returns) X(Body) \
    X(Increment) X(Minvalue) X(Maxvalue) X(Start) X(Cycle) X(NoCycle) X(Prior) X(Generated) \
    X(Identity) X(Always) X(Measures) X(Pattern) X(Define) X(Running) X(Owned) X(After) X(Before) \
    X(Instead) X(Each) X(Statement) X(Referencing) X(Old) X(New) X(Of) X(Check) X(Authorization) \
    X(Restart) X(UserOperator) X(Eof)
// clang-format on

enum class TokenType : uint16_t {
#define TESSORAN_TOKEN_ENUMERATOR(name) name,
  TESSORAN_TOKEN_TYPES(TESSORAN_TOKEN_ENUMERATOR)
#undef TESSORAN_TOKEN_ENUMERATOR
};

inline constexpr size_t kTokenTypeCount = static_cast<size_t>(TokenType::Eof) + 1;
static_assert(kTokenTypeCount == 533);

// The kind's name, which is also its display text ("LParen", "Select", "Eof").
std::string_view token_type_name(TokenType type);

// True for the 200 kinds that stand for words of the language (keywords and the common
// data-type words), so that the parser may accept them where a name is expected.
bool is_keyword(TokenType type);

std::ostream& operator<<(std::ostream& out, TokenType type);

// A token's text. For a token spelled as written it views the tokenized text, which the token
// list keeps (see `TokenList`); a text that differs from its source bytes (an unescaped string
// body, a text built or changed after scanning) is the token's own copy. It reads like a const
// std::string and converts to one.
class TokenText {
 public:
  using size_type = std::size_t;
  using value_type = char;
  using const_iterator = const char*;
  using iterator = const char*;
  static constexpr size_type npos = std::string_view::npos;

  TokenText() = default;
  // An own copy of `text`.
  explicit TokenText(std::string_view text) { copy_from(text); }
  explicit TokenText(const std::string& text) : TokenText(std::string_view(text)) {}
  explicit TokenText(const char* text) : TokenText(std::string_view(text)) {}
  // A view of `text`, which must outlive this text and its copies.
  static TokenText view_of(std::string_view text) {
    TokenText result;
    result.data_ = text.data();
    result.size_ = text.size();
    return result;
  }

  TokenText(const TokenText& other) {
    if (other.owned()) {
      copy_from(other.view());
    } else {
      data_ = other.data_, size_ = other.size_;
    }
  }
  TokenText(TokenText&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = "", other.size_ = 0;
  }
  TokenText& operator=(const TokenText& other) {
    if (this != &other) *this = TokenText(other);
    return *this;
  }
  TokenText& operator=(TokenText&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
  }
  TokenText& operator=(std::string_view text) { return *this = TokenText(text); }
  ~TokenText() {
    if (owned()) delete[] data_;
  }

  std::string_view view() const { return {data_, size()}; }
  operator std::string_view() const { return view(); }
  operator std::string() const { return std::string(view()); }
  std::string str() const { return std::string(view()); }

  size_type size() const { return size_ & ~kOwned; }
  size_type length() const { return size(); }
  bool empty() const { return size() == 0; }
  const char* data() const { return data_; }
  const char* begin() const { return data_; }
  const char* end() const { return data_ + size(); }
  char operator[](size_type i) const { return data_[i]; }
  char front() const { return data_[0]; }
  char back() const { return data_[size() - 1]; }
  std::string substr(size_type pos = 0, size_type count = npos) const {
    return std::string(view().substr(pos, count));
  }
  size_type find(std::string_view s, size_type pos = 0) const { return view().find(s, pos); }
  size_type find(char c, size_type pos = 0) const { return view().find(c, pos); }
  size_type rfind(std::string_view s, size_type pos = npos) const { return view().rfind(s, pos); }
  size_type rfind(char c, size_type pos = npos) const { return view().rfind(c, pos); }
  size_type find_first_of(std::string_view s, size_type pos = 0) const {
    return view().find_first_of(s, pos);
  }
  size_type find_first_not_of(std::string_view s, size_type pos = 0) const {
    return view().find_first_not_of(s, pos);
  }
  size_type find_last_of(std::string_view s, size_type pos = npos) const {
    return view().find_last_of(s, pos);
  }
  size_type find_last_not_of(std::string_view s, size_type pos = npos) const {
    return view().find_last_not_of(s, pos);
  }
  bool starts_with(std::string_view s) const { return view().starts_with(s); }
  bool starts_with(char c) const { return view().starts_with(c); }
  bool ends_with(std::string_view s) const { return view().ends_with(s); }
  bool ends_with(char c) const { return view().ends_with(c); }
  bool contains(std::string_view s) const { return view().find(s) != npos; }
  bool contains(char c) const { return view().find(c) != npos; }
  int compare(std::string_view s) const { return view().compare(s); }

  friend bool operator==(const TokenText& a, const TokenText& b) { return a.view() == b.view(); }
  friend bool operator==(const TokenText& a, std::string_view b) { return a.view() == b; }
  friend auto operator<=>(const TokenText& a, const TokenText& b) { return a.view() <=> b.view(); }
  friend auto operator<=>(const TokenText& a, std::string_view b) { return a.view() <=> b; }
  friend std::string operator+(const TokenText& a, const TokenText& b) { return a.str() += b; }
  friend std::string operator+(const TokenText& a, std::string_view b) { return a.str() += b; }
  friend std::string operator+(std::string_view a, const TokenText& b) {
    return std::string(a) += b.view();
  }
  friend std::string operator+(const TokenText& a, char b) { return a.str() += b; }
  friend std::string operator+(char a, const TokenText& b) { return std::string(1, a) += b.view(); }
  friend std::ostream& operator<<(std::ostream& out, const TokenText& text) {
    return out << text.view();
  }

 private:
  // Set in size_ when data_ is this text's own allocation.
  static constexpr size_type kOwned = size_type{1} << (sizeof(size_type) * 8 - 1);
  bool owned() const { return (size_ & kOwned) != 0; }
  void copy_from(std::string_view text);

  const char* data_ = "";
  size_type size_ = 0;
};

// One lexical token. Offsets count Unicode code points from 0; `line` and `column` are those of
// the tokenizer's position just after the token (1-based), so "SELECT" at the start of a text
// carries line 1, column 7. Positions are 32-bit: the tokenizer refuses texts longer than
// `kMaxTokenizedBytes`, so every position of a text it reads fits. The comments around a token
// are kept by its list (`TokenList::comments`), as nearly every token has none.
struct Token {
  // Source characters for words, numbers and operators; the decoded body for strings and
  // quoted identifiers.
  TokenText text;
  uint32_t start = 0;
  uint32_t end = 0;
  uint32_t line = 0;
  uint32_t column = 0;
  TokenType token_type = TokenType::Eof;
  // 1 + the index of the token's entry in its list's comment table; 0 when it has none.
  uint32_t comment_entry = 0;
};

// Largest text the tokenizer reads, in bytes: with it, offsets, lines and columns stay within
// a token's 32-bit positions.
inline constexpr std::size_t kMaxTokenizedBytes = UINT32_MAX - 1;

// The tokens of one text, together with the copy of that text their texts view, if any: a token
// is read while its list lives. Reads like a std::vector<Token>. A list's storage goes back to
// its thread when the list is destroyed, for the next list made there (see `reserve`).
class TokenList {
 public:
  using value_type = Token;
  using size_type = std::size_t;
  using iterator = Token*;
  using const_iterator = const Token*;

  TokenList() = default;
  // Tokens whose texts own their characters or view text that outlives the list.
  TokenList(std::vector<Token> tokens);  // implicit, as a vector
  TokenList(TokenList&& other) noexcept
      : source_(std::move(other.source_)),
        comments_(std::move(other.comments_)),
        data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  TokenList& operator=(TokenList&& other) noexcept {
    if (this != &other) {
      release();
      source_ = std::move(other.source_);
      comments_ = std::move(other.comments_);
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
  }
  ~TokenList() { release(); }

  // Makes room for at least `count` tokens in all. A list without storage yet takes the storage
  // the calling thread's last destroyed list left when it is big enough, else a new block: short
  // texts tokenized one after another thus reuse one block instead of allocating and freeing it
  // per text.
  void reserve(size_type count) {
    if (count > capacity_) reallocate(count);
  }
  // Keeps `source`, which the tokens' texts may view, for as long as the list lives.
  void keep_source(std::unique_ptr<char[]> source) { source_ = std::move(source); }

  using Comments = std::vector<std::string>;
  // The comments that stood before `token` and were not attached to an earlier token, and those
  // that followed it before the next token began. `token` is one of this list's tokens (or a
  // copy of one); any other token has none.
  const Comments& comments(const Token& token) const {
    const std::size_t index = token.comment_entry;
    return index == 0 || index > comments_.size() ? kNoComments : comments_[index - 1].leading;
  }
  const Comments& trailing_comments(const Token& token) const {
    const std::size_t index = token.comment_entry;
    return index == 0 || index > comments_.size() ? kNoComments : comments_[index - 1].trailing;
  }
  // The same lists, to change; the token's entry is made on first use.
  Comments& edit_comments(Token& token) { return entry(token).leading; }
  Comments& edit_trailing_comments(Token& token) { return entry(token).trailing; }
  // Detaches every comment from `token`.
  static void drop_comments(Token& token) { token.comment_entry = 0; }
  // The comments before and after each of the tokens [from, to), in source order.
  Comments comments_in(size_type from, size_type to) const;

  // Appends a token initialised from `args` as the members of `Token` in order. Inline and
  // short: the tokenizer appends every token through it.
  template <class... Args>
  Token& emplace_back(Args&&... args) {
    if (size_ == capacity_) [[unlikely]]
      grow();
    Token* token = ::new (static_cast<void*>(data_ + size_)) Token{std::forward<Args>(args)...};
    ++size_;
    return *token;
  }

  size_type size() const { return size_; }
  size_type capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  Token& operator[](size_type i) { return data_[i]; }
  const Token& operator[](size_type i) const { return data_[i]; }
  Token& front() { return data_[0]; }
  const Token& front() const { return data_[0]; }
  Token& back() { return data_[size_ - 1]; }
  const Token& back() const { return data_[size_ - 1]; }
  Token* data() { return data_; }
  const Token* data() const { return data_; }
  Token* begin() { return data_; }
  Token* end() { return data_ + size_; }
  const Token* begin() const { return data_; }
  const Token* end() const { return data_ + size_; }
  // Removes the tokens [first, last).
  void erase(const Token* first, const Token* last);

 private:
  // Doubles the storage (at least 16 tokens), moving the tokens over.
  void grow() { reallocate(std::max<size_type>(16, capacity_ * 2)); }
  // Storage for at least `count` tokens (above the capacity), the tokens moved over.
  void reallocate(size_type count);
  // Destroys the tokens and keeps their storage for the thread's next list (or frees it).
  void release() noexcept {
    if (data_ != nullptr) recycle();
  }
  void recycle() noexcept;

  struct CommentEntry {
    Comments leading;
    Comments trailing;
  };
  CommentEntry& entry(Token& token);
  static const Comments kNoComments;

  std::unique_ptr<char[]> source_;
  std::vector<CommentEntry> comments_;
  Token* data_ = nullptr;
  size_type size_ = 0;
  size_type capacity_ = 0;
};

}  // namespace tessoran

template <>
struct fmt::formatter<tessoran::TokenText> : fmt::formatter<std::string_view> {
  template <class FormatContext>
  auto format(const tessoran::TokenText& text, FormatContext& ctx) const {
    return fmt::formatter<std::string_view>::format(text.view(), ctx);
  }
};

template <>
struct fmt::formatter<tessoran::TokenType> : fmt::formatter<std::string_view> {
  template <class FormatContext>
  auto format(tessoran::TokenType type, FormatContext& ctx) const {
    return fmt::formatter<std::string_view>::format(tessoran::token_type_name(type), ctx);
  }
};

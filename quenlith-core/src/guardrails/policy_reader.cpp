// Reads the policy document straight from its JSON text, record by record, so every error can
// name what was expected and where: "<message> at line L column C", the column counting the bytes
// read on that line.
#include <fmt/format.h>

#include <charconv>
#include <functional>

#include "quenlith/guardrails/policy.h"
#include "tessoran/excerpt.h"
#include "tokens/unicode.h"

namespace quenlith {
namespace {

// Bounds the recursion, and with it the call stack, on deeply nested input. Containers at depth
// 128 are still read; depth 129 is refused.
constexpr int kMaxDepth = 128;

// A cursor over the text. Reads move it past what they consume and fail() takes its position from
// it, so an error has to be built while the cursor still stands where the message should point.
// peek() and at_end() skip whitespace first; consume_word, read_hex4 and read_number_text do not
// and expect the cursor right at their input.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::string fail(std::string_view message) const {
    std::size_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        line_start = i + 1;
      }
    }
    return fmt::format("{} at line {} column {}", message, line, pos_ - line_start);
  }

  void skip_whitespace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }
  // The next significant character, or '\0' at the end.
  char peek() {
    skip_whitespace();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  // Tests the position and not peek()'s '\0', which a NUL byte within the text would give as well.
  bool at_end() {
    skip_whitespace();
    return pos_ >= text_.size();
  }
  // Does not check for the end itself; call it after peek() or at_end() has shown that a character
  // is there.
  void advance() { ++pos_; }

  // Returns the decoded content and leaves the cursor after the closing quote. Bytes are consumed
  // before they are judged, so the column in an error includes the offending one.
  Result<std::string> read_string() {
    if (peek() != '"') return error(fail("expected string"));
    ++pos_;
    std::string out;
    while (true) {
      if (pos_ >= text_.size()) return error(fail("EOF while parsing a string"));
      const char c = text_[pos_++];
      if (c == '"') return out;
      // Without the cast, a platform with signed char would see the bytes of non-ASCII UTF-8 as
      // negative and refuse them as control characters.
      if (static_cast<unsigned char>(c) < 0x20)
        return error(fail("control character (\\u0000-\\u001F) found while parsing a string"));
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (pos_ >= text_.size()) return error(fail("EOF while parsing a string"));
      const char e = text_[pos_++];
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          auto unit = read_hex4();
          if (!unit) return error(unit.error());
          char32_t code = *unit;
          if (code >= 0xD800 && code <= 0xDBFF) {
            // Near the end of the text substr yields fewer than two characters, which compare
            // unequal, so a cut-off pair ends up here too.
            if (text_.substr(pos_, 2) != "\\u") return error(fail("unexpected end of hex escape"));
            pos_ += 2;
            auto low = read_hex4();
            if (!low) return error(low.error());
            if (*low < 0xDC00 || *low > 0xDFFF)
              return error(fail("lone leading surrogate in hex escape"));
            code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return error(fail("lone leading surrogate in hex escape"));
          }
          tessoran::unicode::append_utf8(out, code);
          break;
        }
        default: return error(fail("invalid escape"));
      }
    }
  }

  // Reads any value and describes it as the reader's type errors do ("string \"x\"", "map", ...).
  // Containers are described without being read.
  Result<std::string> describe_value() {
    const char c = peek();
    if (c == '{') return std::string("map");
    if (c == '[') return std::string("sequence");
    if (c == '"') {
      auto s = read_string();
      if (!s) return s;
      return fmt::format("string \"{}\"", tessoran::excerpt(*s));
    }
    if (consume_word("true")) return std::string("boolean `true`");
    if (consume_word("false")) return std::string("boolean `false`");
    if (consume_word("null")) return std::string("null");
    // Whatever is left must be a number; anything else, such as "tru", fails in there with
    // "expected value".
    auto number = read_number_text();
    if (!number) return number;
    // A point or an exponent makes it floating point, whatever its value: "1e3" is described so
    // too.
    const bool fraction = number->find_first_of(".eE") != std::string::npos;
    return fmt::format("{} `{}`", fraction ? "floating point" : "integer",
                       tessoran::excerpt(*number));
  }

  Result<void> type_error(std::string_view expected) {
    const std::size_t before = pos_;
    auto found = describe_value();
    if (!found) return error(found.error());
    if (*found == "map" || *found == "sequence") pos_ = before;
    return error(fail(fmt::format("invalid type: {}, expected {}", *found, expected)));
  }

  // Compares a prefix without looking at what follows. For "nullx" the "x" stays unread and fails
  // as a wrong separator in the caller. Nothing is consumed on a mismatch.
  bool consume_word(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  // Even when it returns false, leading whitespace has been skipped, which the value readers
  // called next would do anyway.
  bool consume_null() { return peek() == 'n' && consume_word("null"); }

  // Accepts plain integers from 0 to 18446744073709551615. "1.0" and "1e3" are refused although
  // they are whole, and so is "-0", because the checks look at the spelling and not the value.
  Result<std::uint64_t> read_u64() {
    const char c = peek();
    // A minus sign is let through here so that a negative number gets the "invalid value" message
    // below instead of a type error.
    if (c != '-' && (c < '0' || c > '9')) {
      auto failed = type_error("u64");
      return error(failed.error());
    }
    auto number = read_number_text();
    if (!number) return error(number.error());
    const std::string shown = tessoran::excerpt(*number);
    if (number->find_first_of(".eE") != std::string::npos) {
      return error(fail(fmt::format("invalid type: floating point `{}`, expected u64", shown)));
    }
    if ((*number)[0] == '-') {
      return error(fail(fmt::format("invalid value: integer `{}`, expected u64", shown)));
    }
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(number->data(), number->data() + number->size(), value);
    // The grammar has been checked already, so what fails here is a number too large for 64 bits,
    // such as 18446744073709551616; it is reported as a floating point one.
    if (ec != std::errc() || end != number->data() + number->size()) {
      return error(fail(fmt::format("invalid type: floating point `{}`, expected u64", shown)));
    }
    return value;
  }

  Result<bool> read_bool() {
    // Called for its skipping of whitespace, since consume_word compares right at the cursor.
    peek();
    if (consume_word("true")) return true;
    if (consume_word("false")) return false;
    auto failed = type_error("a boolean");
    return error(failed.error());
  }

  // Differs from read_string in its error, which names the type that was found.
  Result<std::string> read_string_value() {
    if (peek() != '"') {
      auto failed = type_error("a string");
      return error(failed.error());
    }
    return read_string();
  }

  // Skips one value of any type, checking its syntax.
  Result<void> skip_value(int depth) {
    // Unknown keys may hold values of any nesting, and this function calls itself for each level,
    // so the limit is checked before anything is read.
    if (depth > kMaxDepth) return error(fail("recursion limit exceeded"));
    const char c = peek();
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++pos_;
      // An empty container is settled here because the loop below expects an element at once. For
      // the same reason a trailing comma is refused: after it, "[1,]" meets "]" where a value must
      // start.
      if (peek() == close) {
        ++pos_;
        return {};
      }
      while (true) {
        if (c == '{') {
          if (peek() != '"')
            return error(
                fail(peek() == '\0' ? "EOF while parsing an object" : "key must be a string"));
          if (auto key = read_string(); !key) return error(key.error());
          if (peek() != ':')
            return error(fail(peek() == '\0' ? "EOF while parsing an object" : "expected `:`"));
          ++pos_;
        }
        // A nested value counts one level deeper than its container, for objects and arrays alike.
        if (auto skipped = skip_value(depth + 1); !skipped) return skipped;
        const char next = peek();
        if (next == ',') {
          ++pos_;
          continue;
        }
        if (next == close) {
          ++pos_;
          return {};
        }
        if (next == '\0')
          return error(fail(c == '{' ? "EOF while parsing an object" : "EOF while parsing a list"));
        return error(fail(c == '{' ? "expected `,` or `}`" : "expected `,` or `]`"));
      }
    }
    // The description is thrown away; the call is made to move past the scalar and check its
    // syntax. It cannot meet a container here, which it would leave unread.
    auto described = describe_value();
    if (!described) return error(described.error());
    return {};
  }

 private:
  // Expects the cursor right after the "u" and needs exactly four digits, of either case. Each
  // digit shifts the earlier ones up by four bits, so "00e9" gives 0xE9.
  Result<char32_t> read_hex4() {
    if (pos_ + 4 > text_.size()) return error(fail("EOF while parsing a string"));
    char32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[pos_++];
      value <<= 4;
      if (h >= '0' && h <= '9')
        value |= static_cast<char32_t>(h - '0');
      else if (h >= 'a' && h <= 'f')
        value |= static_cast<char32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        value |= static_cast<char32_t>(h - 'A' + 10);
      else
        return error(fail("invalid escape"));
    }
    return value;
  }

  // A JSON number's text (minus sign, digits, fraction, exponent), checked for its grammar.
  Result<std::string> read_number_text() {
    // Returns the text and not a value, so that callers can tell integers from fractions and quote
    // the number in their messages.
    const std::size_t start = pos_;
    auto digit = [&] { return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; };
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    if (!digit()) {
      if (pos_ >= text_.size()) return error(fail("EOF while parsing a value"));
      // Steps over the character that cannot start a number, so the column counts it as read.
      ++pos_;
      return error(fail("expected value"));
    }
    // A leading zero must stand alone. From "012" just "0" is taken, and the caller then stumbles
    // over "12" where it expects a separator.
    if (text_[pos_] == '0') {
      ++pos_;
    } else {
      while (digit()) ++pos_;
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      // At least one digit must follow the point, and likewise the exponent mark below: "1." and
      // "1e+" are refused.
      if (!digit()) return error(fail("invalid number"));
      while (digit()) ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (!digit()) return error(fail("invalid number"));
      while (digit()) ++pos_;
    }
    return std::string(text_.substr(start, pos_ - start));
  }

  // A view, so the text given to the constructor must outlive the reader.
  std::string_view text_;
  // Index of the next unread byte, which is also the number of bytes consumed.
  std::size_t pos_ = 0;
};

// One key of a record: its name, whether it must be given, and how its value is read.
template <class Record>
struct Field {
  // Compared exactly, letter case included. It is a view too, so the name must outlive the field;
  // the tables below pass literals.
  std::string_view name;
  bool required;
  // Called with the cursor before the value and expected to consume just that value, storing it in
  // the record. depth is the nesting level of the value itself.
  std::function<Result<void>(Reader&, Record&, int depth)> read;
};

// Reads a record in its object form (keys in any order, unknown keys skipped, duplicates refused)
// or its positional form (an array of the values in declaration order).
template <class Record>
Result<Record> read_record(Reader& in, std::string_view expectation,
                           const std::vector<Field<Record>>& fields, int depth) {
  if (depth > kMaxDepth) return error(in.fail("recursion limit exceeded"));
  // Fields that are left out keep what the record type starts with.
  Record record{};
  // Runs parallel to fields and serves the duplicate check as well as the search for missing
  // fields at the end.
  std::vector<bool> seen(fields.size(), false);
  const char open = in.peek();
  if (open == '{') {
    in.advance();
    bool first = true;
    while (true) {
      char c = in.peek();
      if (c == '}') {
        in.advance();
        break;
      }
      // From the second entry on a comma is required, and after it a key: in {"table": "t",} the
      // closing brace is then reported as "key must be a string".
      if (!first) {
        if (c != ',')
          return error(in.fail(c == '\0' ? "EOF while parsing an object" : "expected `,` or `}`"));
        in.advance();
        c = in.peek();
      }
      first = false;
      if (c != '"')
        return error(in.fail(c == '\0' ? "EOF while parsing an object" : "key must be a string"));
      auto key = in.read_string();
      if (!key) return error(key.error());
      if (in.peek() != ':')
        return error(in.fail(in.peek() == '\0' ? "EOF while parsing an object" : "expected `:`"));
      in.advance();
      std::size_t i = 0;
      while (i < fields.size() && fields[i].name != *key) ++i;
      if (i == fields.size()) {
        // Unknown keys are not remembered, so a repeated one is no error, but their values must
        // still be well-formed JSON.
        if (auto skipped = in.skip_value(depth + 1); !skipped) return error(skipped.error());
        continue;
      }
      // Checked before the value is read, so a second value cannot overwrite the first. An
      // explicit null counts as seen as well.
      if (seen[i]) return error(in.fail(fmt::format("duplicate field `{}`", *key)));
      seen[i] = true;
      if (auto read = fields[i].read(in, record, depth + 1); !read) return error(read.error());
    }
    // Runs once the object is closed, as keys come in any order. With several fields missing, the
    // first in declaration order is named.
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].required && !seen[i])
        return error(in.fail(fmt::format("missing field `{}`", fields[i].name)));
    }
    return record;
  }
  if (open == '[') {
    in.advance();
    // Doubles as the index of the field that takes the next element: for a blocked table,
    // ["users", "no access"] fills table and then message.
    std::size_t count = 0;
    while (true) {
      char c = in.peek();
      if (c == ']') {
        in.advance();
        break;
      }
      if (count > 0) {
        if (c != ',')
          return error(in.fail(c == '\0' ? "EOF while parsing a list" : "expected `,` or `]`"));
        in.advance();
      }
      // The surplus element is refused before it is read, hence the + 1: a third element for a
      // record of two fields reports length 3.
      if (count == fields.size()) {
        return error(
            in.fail(fmt::format("invalid length {}, expected fewer elements in array", count + 1)));
      }
      if (auto read = fields[count].read(in, record, depth + 1); !read) return error(read.error());
      ++count;
    }
    // Fields at the tail may be left out unless one of them is required. A blocked column given as
    // ["users"] lacks its columns and fails with "invalid length 1, expected struct
    // BlockedColumnConfig with 3 elements".
    for (std::size_t i = count; i < fields.size(); ++i) {
      if (fields[i].required) {
        return error(in.fail(fmt::format("invalid length {}, expected {} with {} elements", count,
                                         expectation, fields.size())));
      }
    }
    return record;
  }
  if (open == '\0') return error(in.fail("EOF while parsing a value"));
  // Neither an object nor an array; the expectation text tells which record should have stood
  // here.
  auto failed = in.type_error(expectation);
  return error(failed.error());
}

// Readers of field values; an optional value takes null as "left out".
template <class Record, class T>
using Member = T Record::*;

// The lambda holds just the pointer to member, so one field table serves all records of the type.
// When the read fails, the member is left as it was.
template <class Record>
Field<Record> optional_u64(std::string_view name,
                           Member<Record, std::optional<std::uint64_t>> member) {
  return {name, false, [member](Reader& in, Record& r, int) -> Result<void> {
            if (in.consume_null()) return {};
            auto value = in.read_u64();
            if (!value) return error(value.error());
            r.*member = *value;
            return {};
          }};
}

template <class Record>
Field<Record> optional_bool(std::string_view name, Member<Record, std::optional<bool>> member) {
  return {name, false, [member](Reader& in, Record& r, int) -> Result<void> {
            if (in.consume_null()) return {};
            auto value = in.read_bool();
            if (!value) return error(value.error());
            r.*member = *value;
            return {};
          }};
}

// null is a type error here even when the field is not required, since a plain string cannot hold
// "left out".
template <class Record>
Field<Record> string_field(std::string_view name, bool required,
                           Member<Record, std::string> member) {
  return {name, required, [member](Reader& in, Record& r, int) -> Result<void> {
            auto value = in.read_string_value();
            if (!value) return error(value.error());
            r.*member = std::move(*value);
            return {};
          }};
}

template <class Record>
Field<Record> optional_string(std::string_view name,
                              Member<Record, std::optional<std::string>> member) {
  return {name, false, [member](Reader& in, Record& r, int) -> Result<void> {
            if (in.consume_null()) return {};
            auto value = in.read_string_value();
            if (!value) return error(value.error());
            r.*member = std::move(*value);
            return {};
          }};
}

// A JSON array whose elements are read by `element`.
template <class T>
Result<std::vector<T>> read_list(Reader& in, int depth,
                                 const std::function<Result<T>(Reader&, int)>& element) {
  // The depth given is that of the list itself, and its elements lie one deeper. In a policy the
  // document is at 0, tag_rules at 1, a rule at 2, its exceptions at 3 and their strings at 4.
  if (depth > kMaxDepth) return error(in.fail("recursion limit exceeded"));
  if (in.peek() != '[') {
    auto failed = in.type_error("a sequence");
    return error(failed.error());
  }
  in.advance();
  std::vector<T> out;
  while (true) {
    char c = in.peek();
    if (c == ']') {
      in.advance();
      return out;
    }
    // Each pass adds one element, so a non-empty result means that a comma is due before the next.
    if (!out.empty()) {
      if (c != ',')
        return error(in.fail(c == '\0' ? "EOF while parsing a list" : "expected `,` or `]`"));
      in.advance();
    }
    auto value = element(in, depth + 1);
    if (!value) return error(value.error());
    out.push_back(std::move(*value));
  }
}

Result<std::string> string_element(Reader& in, int) { return in.read_string_value(); }

// Takes no null, whether required or not. An empty array is accepted and also satisfies a required
// field.
template <class Record>
Field<Record> string_list(std::string_view name, bool required,
                          Member<Record, std::vector<std::string>> member) {
  return {name, required, [member](Reader& in, Record& r, int depth) -> Result<void> {
            auto list = read_list<std::string>(in, depth, string_element);
            if (!list) return error(list.error());
            r.*member = std::move(*list);
            return {};
          }};
}

// Keeps null and [] apart: null leaves the member without a value, while [] gives it an empty
// list.
template <class Record>
Field<Record> optional_string_list(std::string_view name,
                                   Member<Record, std::optional<std::vector<std::string>>> member) {
  return {name, false, [member](Reader& in, Record& r, int depth) -> Result<void> {
            if (in.consume_null()) return {};
            auto list = read_list<std::string>(in, depth, string_element);
            if (!list) return error(list.error());
            r.*member = std::move(*list);
            return {};
          }};
}

// A missing key leaves the list as it started, but null is refused, unlike in optional_record:
// "tag_rules": null is an error where "cost_control": null is not.
template <class Record, class T>
Field<Record> record_list(std::string_view name, Member<Record, std::vector<T>> member,
                          Result<T> (*element)(Reader&, int)) {
  return {name, false, [member, element](Reader& in, Record& r, int depth) -> Result<void> {
            auto list = read_list<T>(in, depth, element);
            if (!list) return error(list.error());
            r.*member = std::move(*list);
            return {};
          }};
}

template <class Record, class T>
Field<Record> optional_record(std::string_view name, Member<Record, std::optional<T>> member,
                              Result<T> (*read)(Reader&, int)) {
  return {name, false, [member, read](Reader& in, Record& r, int depth) -> Result<void> {
            if (in.consume_null()) return {};
            // The depth is passed on unchanged because read_record has already raised it for this
            // value.
            auto value = read(in, depth);
            if (!value) return error(value.error());
            r.*member = std::move(*value);
            return {};
          }};
}

constexpr std::string_view kActionExpectation = "`block` or `warn`";

// Matches exactly, so "Block" is unknown. Both spellings of an action end up here and share the
// error text.
Result<PolicyAction> action_from_name(Reader& in, const std::string& name) {
  if (name == "block") return PolicyAction::block;
  if (name == "warn") return PolicyAction::warn;
  return error(in.fail(fmt::format("unknown variant `{}`, expected {}", tessoran::excerpt(name),
                                   kActionExpectation)));
}

// "block" / "warn", or an object with that single key and the value null.
Result<PolicyAction> read_action(Reader& in) {
  const char c = in.peek();
  if (c == '"') {
    auto name = in.read_string();
    if (!name) return error(name.error());
    return action_from_name(in, *name);
  }
  if (c != '{') {
    auto failed = in.type_error("enum PolicyAction");
    return error(failed.error());
  }
  // The object spelling is {"block": null}. The name is looked up before the colon is checked, so
  // an unknown name is the first thing reported.
  in.advance();
  if (in.peek() != '"') return error(in.fail("expected value"));
  auto name = in.read_string();
  if (!name) return error(name.error());
  auto action = action_from_name(in, *name);
  if (!action) return action;
  if (in.peek() != ':') return error(in.fail("expected `:`"));
  in.advance();
  if (!in.consume_null()) {
    auto failed = in.type_error("unit variant");
    return error(failed.error());
  }
  // After the null just the closing brace may follow; a comma with a second key fails here.
  if (in.peek() != '}') return error(in.fail("expected `}`"));
  in.advance();
  return action;
}

Result<CostControlConfig> read_cost_control(Reader& in, int depth) {
  using R = CostControlConfig;
  // Built on the first call and deliberately kept for the life of the process, so no destructor
  // runs at exit while it might still be in use. The order of the entries is the order of the
  // positional form: moving or inserting one changes what documents written as arrays mean, so new
  // fields belong at the end.
  static const auto& fields = *new std::vector<Field<R>>{
      optional_u64<R>("max_joins", &R::max_joins),
      optional_u64<R>("max_tables", &R::max_tables),
      optional_bool<R>("block_select_star", &R::block_select_star),
      optional_bool<R>("require_limit", &R::require_limit),
      optional_u64<R>("max_limit", &R::max_limit),
      optional_bool<R>("block_cross_join", &R::block_cross_join),
      optional_u64<R>("max_complexity_score", &R::max_complexity_score),
  };
  return read_record(in, "struct CostControlConfig", fields, depth);
}

Result<BlockedTableConfig> read_blocked_table(Reader& in, int depth) {
  using R = BlockedTableConfig;
  // table comes first so that the shortest positional form, ["users"], is a complete entry.
  static const auto& fields = *new std::vector<Field<R>>{
      string_field<R>("table", true, &R::table),
      optional_string<R>("message", &R::message),
  };
  return read_record(in, "struct BlockedTableConfig", fields, depth);
}

Result<BlockedColumnConfig> read_blocked_column(Reader& in, int depth) {
  using R = BlockedColumnConfig;
  // Two required fields lead, so the positional form needs at least a table and its list of
  // columns.
  static const auto& fields = *new std::vector<Field<R>>{
      string_field<R>("table", true, &R::table),
      string_list<R>("columns", true, &R::columns),
      optional_string<R>("message", &R::message),
  };
  return read_record(in, "struct BlockedColumnConfig", fields, depth);
}

Result<DataProtectionConfig> read_data_protection(Reader& in, int depth) {
  using R = DataProtectionConfig;
  // The two lists refuse null, while require_where_clause takes it as left out.
  static const auto& fields = *new std::vector<Field<R>>{
      record_list<R, BlockedColumnConfig>("blocked_columns", &R::blocked_columns,
                                          read_blocked_column),
      record_list<R, BlockedTableConfig>("blocked_tables", &R::blocked_tables, read_blocked_table),
      optional_bool<R>("require_where_clause", &R::require_where_clause),
  };
  return read_record(in, "struct DataProtectionConfig", fields, depth);
}

Result<QueryPatternsConfig> read_query_patterns(Reader& in, int depth) {
  using R = QueryPatternsConfig;
  // The statement names are stored as written; reading does not check them against known kinds.
  static const auto& fields = *new std::vector<Field<R>>{
      optional_string_list<R>("allowed_statements", &R::allowed_statements),
      optional_string_list<R>("block_statements", &R::block_statements),
  };
  return read_record(in, "struct QueryPatternsConfig", fields, depth);
}

Result<TagRuleConfig> read_tag_rule(Reader& in, int depth) {
  using R = TagRuleConfig;
  // message and exceptions follow the two required fields and may be left out, but exceptions,
  // being a plain list, does not take null.
  static const auto& fields = *new std::vector<Field<R>>{
      string_field<R>("tag", true, &R::tag),
      {"action", true,
       [](Reader& r, R& rule, int) -> Result<void> {
         // The lambda's own depth is not needed, as an action nests one level at most and
         // read_action does not recurse.
         auto action = read_action(r);
         if (!action) return error(action.error());
         rule.action = *action;
         return {};
       }},
      optional_string<R>("message", &R::message),
      string_list<R>("exceptions", false, &R::exceptions),
  };
  return read_record(in, "struct TagRuleConfig", fields, depth);
}

}  // namespace

Result<PolicyConfig> read_policy_document(std::string_view text) {
  using R = PolicyConfig;
  static const auto& fields = *new std::vector<Field<R>>{
      optional_record<R, CostControlConfig>("cost_control", &R::cost_control, read_cost_control),
      optional_record<R, DataProtectionConfig>("data_protection", &R::data_protection,
                                               read_data_protection),
      optional_record<R, QueryPatternsConfig>("query_patterns", &R::query_patterns,
                                              read_query_patterns),
      record_list<R, TagRuleConfig>("tag_rules", &R::tag_rules, read_tag_rule),
  };
  Reader in(text);
  auto config = read_record(in, "struct PolicyConfig", fields, 0);
  if (!config) return config;
  if (!in.at_end()) {
    // Steps over the first surplus character so that the column counts it: for "{} x" the message
    // points to column 4.
    in.advance();
    return error(in.fail("trailing characters"));
  }
  return config;
}

}  // namespace quenlith

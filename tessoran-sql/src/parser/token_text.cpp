/*
 * Turns tokens back into SQL text in three ways, chosen by what the caller holds and how the text
 * should look. A token range can keep its source line breaks and indentation, or be written on one
 * line with fixed spacing and upper-case keywords; a list of (text, kind) pairs gets the spacing
 * of command text. Token texts hold strings and quoted names without their quotes, so both range
 * writers put quotes back through the same two append helpers. The pair writer adds none and
 * copies each text as given. Nothing is kept between calls.
 */
#include "parser/token_text.h"
#include "tessoran/tokenizer.h"

#include <algorithm>
#include <cctype>

#include "parser/parser.h"
#include "parser/text_case.h"
#include "parser/token_set.h"

namespace tessoran {
namespace {

using T = TokenType;

// Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): `é` is two bytes
// but counts as 1. The indent below needs this, since it is worked out in columns.
std::size_t char_count(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Used to keep `@name` variables from being taken for option names.
bool starts_with_at(std::string_view s) { return !s.empty() && s.front() == '@'; }

// The kinds that can stand as the value of a tight NAME=value option.
bool is_value_kind(TokenType k) {
  return k == T::String || k == T::Number || k == T::True || k == T::False;
}

// Keywords after which a parenthesis is written with a blank before it: "IN (", "CHECK (".
constexpr TokenSet kSpacedBeforeParen{
    T::Not,     T::Table,  T::Between,   T::Case,       T::Constraint, T::Create,     T::Cross,
    T::Default, T::Delete, T::Else,      T::End,        T::Exists,     T::ForeignKey, T::From,
    T::Full,    T::Grant,  T::Having,    T::In,         T::Index,      T::Inner,      T::Insert,
    T::Into,    T::Join,   T::Key,       T::Left,       T::Like,       T::Null,       T::On,
    T::Outer,   T::Over,   T::Partition, T::PrimaryKey, T::Replace,    T::Revoke,     T::References,
    T::Right,   T::Select, T::Set,       T::Then,       T::Update,     T::Using,      T::Values,
    T::View,    T::When,   T::Where,     T::Unique,     T::If,         T::Check};

// The set answers by kind. The words listed here are compared by text in upper case, so they count
// in any letter case and whatever kind the token has.
bool wants_space_before_paren(const Token& t) {
  if (kSpacedBeforeParen.contains(t.token_type)) return true;
  std::string upper = upper_text(t.text);
  for (std::string_view w :
       {"HASH", "RANGE", "INCLUDE", "CLUSTERED", "PAD_INDEX", "FILLFACTOR", "NONCLUSTERED"})
    if (upper == w) return true;
  return false;
}

}  // namespace

// `O'Brien` becomes `'O''Brien'`. Only the single quote is changed; a backslash is copied as it
// is.
void append_quoted_string(std::string& out, std::string_view text) {
  out += '\'';
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
}

void append_kept_quoted_name(std::string& out, std::string_view name) {
  out += '"';
  for (char c : name) {
    out += c;
    if (c == '"') out += c;
  }
  out += '"';
}

std::string join_token_texts_with_layout(const TokenList& tokens, std::size_t start,
                                         std::size_t end) {
  std::string out;
  // An `end` beyond the list is cut back, so a caller may pass a larger value to mean the rest.
  end = std::min(end, tokens.size());
  for (std::size_t i = start; i < end; ++i) {
    const Token& tok = tokens[i];
    if (i > start) {
      const Token& prev = tokens[i - 1];
      if (tok.line > prev.line) {
        // One line break is written however many lines lie between the tokens, so blank lines are
        // dropped.
        out += '\n';
        // `column` is used as the position just after the token, so the token's length and one
        // more are taken off to find its indent: column 9 with `FROM` gives 9 - 4 - 1 = 4 blanks.
        // The subtraction stops at 0, because the unsigned value would otherwise wrap to a huge
        // indent.
        std::size_t indent = tok.column;
        auto sub = [&indent](std::size_t n) { indent = indent > n ? indent - n : 0; };
        sub(char_count(tok.text));
        // The text of a string token lacks its two quotes, which did take up columns in the
        // source.
        if (tok.token_type == T::String) sub(2);
        sub(1);
        out.append(indent, ' ');
      } else if (!out.empty() && tok.start > prev.end) {
        out += ' ';
      }
    }
    if (tok.token_type == T::String) {
      append_quoted_string(out, tok.text);
    } else if (tok.token_type == T::DollarString) {
      // The body between its dollar quotes, so that a text rebuilt from tokens reads back.
      DollarStringParts parts = split_dollar_string(tok.text);
      // The fence is rebuilt from the tag: no tag gives `$$`, and the tag `fn` gives `$fn$`. The
      // body goes between two equal fences unchanged, with no quote doubled.
      std::string fence = "$";
      fence += parts.tag.value_or("");
      fence += '$';
      out += fence;
      out += parts.body;
      out += fence;
    } else if (tok.token_type == T::QuotedIdentifier) {
      append_kept_quoted_name(out, tok.text);
    } else {
      out += tok.text;
    }
  }
  return out;
}

std::string join_token_texts(const std::vector<std::pair<std::string, TokenType>>& pairs) {
  std::string out;
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    const auto& [text, kind] = pairs[k];
    // No blank is written while the output is still empty, so leading empty texts leave no blank
    // at the front.
    bool space = !out.empty();
    if (space && k > 0) {
      TokenType prev = pairs[k - 1].second;
      auto tight = [](TokenType t) {
        return t == T::Percent || t == T::Mod || t == T::Colon || t == T::Slash;
      };
      auto option_var = [&](std::size_t j) {
        return pairs[j].second == T::Var && !starts_with_at(pairs[j].first);
      };
      // An option must be followed by the end or by another name. `SIZE = 10 FILE` is therefore
      // written `SIZE=10 FILE`, while in `a = 10 AND b` the blanks around the equals sign stay.
      auto ends_option = [&](std::size_t j) {  // pair j is last, or followed by a Var
        return j + 1 == pairs.size() || pairs[j + 1].second == T::Var;
      };
      if (prev == T::Dot || prev == T::DAt || prev == T::LBracket || prev == T::LParen ||
          kind == T::LParen || kind == T::RParen || kind == T::Dot || kind == T::LBracket ||
          kind == T::RBracket || kind == T::Comma || tight(prev) || tight(kind) ||
          prev == T::DColon || kind == T::DColon ||
          // MySQL accounts: 'name'@'host'
          (kind == T::DAt && (prev == T::String || prev == T::QuotedIdentifier))) {
        space = false;
      } else if (kind == T::Eq && option_var(k - 1) && k + 1 < pairs.size() &&
                 is_value_kind(pairs[k + 1].second) && ends_option(k + 1)) {
        space = false;
      } else if (is_value_kind(kind) && prev == T::Eq && k >= 2 && option_var(k - 2) &&
                 ends_option(k)) {
        // The same option test seen from the value, with the name two pairs back. It must agree
        // with the branch above, or one side of the equals sign would be tight and the other not.
        space = false;
      }
    }
    if (space) out += ' ';
    out += text;
  }
  return out;
}

bool plain_word(std::string_view text) {
  return !text.empty() && (text[0] < '0' || text[0] > '9') &&
         std::all_of(text.begin(), text.end(), [](char c) {
           // The cast is required: isalnum is undefined for the negative values a plain char can
           // have for bytes from 0x80 up.
           return c == '_' || std::isalnum(static_cast<unsigned char>(c)) != 0;
         });
}

std::string quoted_name_as_written(const Parser& p, const Token& t) {
  // The source slice keeps the quoting style that was written. The rebuilt form below always has
  // double quotes.
  if (auto written = p.source_text(t.start, t.end)) return std::string(*written);
  std::string out = "\"";
  for (char c : std::string_view(t.text)) {
    out += c;
    if (c == '"') out += c;
  }
  return out + "\"";
}

// Returns a view, not a copy, so a caller that keeps the text has to copy it, as
// quoted_name_as_written does.
std::optional<std::string_view> Parser::source_text(std::uint32_t from, std::uint32_t to) const {
  if (!source_.present()) return std::nullopt;
  return source_.slice(from, to);
}

// Ignores the source layout: `in(1,2)` and `IN ( 1 , 2 )` both give `IN (1, 2)`. Keywords are put
// in upper case, while names keep their letters.
std::string Parser::spaced_text_of_tokens(std::size_t start, std::size_t end) const {
  std::string out;
  end = std::min(end, tokens.size());
  for (std::size_t i = start; i < end; ++i) {
    const Token& tok = tokens[i];
    if (i > start) {
      const Token& prev = tokens[i - 1];
      TokenType p = prev.token_type;
      TokenType k = tok.token_type;
      bool space;
      // The order of the tests matters. What follows an opening parenthesis or a dot is tight
      // whatever it is, and a closing parenthesis, comma or dot gets a blank only directly after a
      // comma.
      if (p == T::LParen || p == T::Dot)
        space = false;
      else if (k == T::Comma || k == T::Dot || k == T::RParen)
        space = p == T::Comma;
      else if (k == T::LParen)
        space = p == T::Comma || wants_space_before_paren(prev);
      else
        space = true;
      if (space) out += ' ';
    }
    if (tok.token_type == T::String)
      append_quoted_string(out, tok.text);
    else if (tok.token_type == T::QuotedIdentifier)
      append_kept_quoted_name(out, tok.text);
    else if (is_keyword(tok.token_type))
      out += upper_text(tok.text);
    else
      out += tok.text;
  }
  return out;
}

}  // namespace tessoran

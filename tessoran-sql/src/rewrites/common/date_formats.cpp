/*
 * Translates date and time formats between strftime directives, TO_CHAR format models and Java
 * patterns. Each scanner goes through its text from left to right, looks the next element up in a
 * constant table and appends the counterpart; Java patterns share one walker that hands fields and
 * literal text to callbacks. The functions on expressions apply these conversions to string
 * literals through convert_string_literal and return other nodes unconverted, since their text is
 * not known here. No state is kept between calls, but the order of the table rows decides which
 * element matches.
 */
#include "rewrites/common/date_formats.h"

#include <array>
#include <utility>

#include "generator/text_case.h"
#include "generator/text_replace.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;

struct Directive {
  char letter;
  std::string_view element;
};

constexpr std::array<Directive, 15> kStrftimeToModel{{
    {'A', "DAY"},
    {'a', "DY"},
    {'B', "MONTH"},
    {'b', "MON"},
    {'G', "IYYY"},
    {'d', "DD"},
    {'H', "HH"},
    {'m', "MM"},
    {'I', "H12"},
    {'u', "ID"},
    {'M', "MI"},
    {'y', "YY"},
    {'S', "SS"},
    {'z', "Z"},
    {'V', "IW"},
}};
constexpr std::string_view kYear = "YYYY";

// An empty result means the directive has no counterpart, and strftime_to_format_model then keeps
// it as written.
std::string_view model_element(char letter) {
  if (letter == 'Y') return kYear;
  for (const Directive& d : kStrftimeToModel)
    if (d.letter == letter) return d.element;
  return {};
}

// Format-model groups in the order they are tried; the first that matches wins.
struct ModelGroup {
  std::string_view pattern;
  std::string_view strftime;
};
// A longer pattern must precede one that begins it: with YY before YYYY, a four-digit year would
// become %y%y. The array size must equal the number of rows, because a blank row's empty pattern
// matches everywhere without advancing and the scan would never end.
constexpr std::array<ModelGroup, 21> kModelGroups{{
    {"IYYY", "%G"}, {"IW", "%V"},     {"ID", "%u"},    {"HH24MISS", "%H%M%S"}, {"MMMM", "%B"},
    {"YYYY", "%Y"}, {"YY", "%y"},     {"MONTH", "%B"}, {"MON", "%b"},          {"DAY", "%A"},
    {"DDD", "%j"},  {"US", "%f"},     {"MS", "%g"},    {"HH24", "%H"},         {"HH12", "%I"},
    {"HH", "%I"},   {"MISS", "%M%S"}, {"MI", "%M"},    {"MM", "%m"},           {"DD", "%d"},
    {"DY", "%a"},
}};
// Tried after the table above: SS, FF with its digits, AM/PM, TZH and TZM. An element after FM
// is written without its padding (`%-m`), and double-quoted text is copied as it is.

// A run of one Java pattern letter (from `min` letters on, up to the next row's `min`) and the
// field it gives in strftime and in a TO_CHAR format model.
struct JavaField {
  char letter;
  std::size_t min;
  // %g is milliseconds here, as DuckDB reads it, and %f microseconds: SSS gives %g and SSSSSS
  // gives %f.
  std::string_view strftime;
  // Case matters in a model: Mon writes Jan where MON writes JAN. FM keeps month and day names
  // from being padded with blanks.
  std::string_view model;
};
// Rows of one letter are in ascending `min`; the last row whose `min` the run reaches wins.
constexpr std::array<JavaField, 25> kJavaFields{{
    {'y', 1, "%Y", "YYYY"},    {'y', 2, "%y", "YY"},    {'y', 3, "%Y", "YYYY"},
    {'M', 1, "%-m", "FMMM"},   {'M', 2, "%m", "MM"},    {'M', 3, "%b", "Mon"},
    {'M', 4, "%B", "FMMonth"}, {'L', 1, "%-m", "FMMM"}, {'L', 2, "%m", "MM"},
    {'d', 1, "%-d", "FMDD"},   {'d', 2, "%d", "DD"},    {'D', 1, "%j", "DDD"},
    {'H', 1, "%-H", "FMHH24"}, {'H', 2, "%H", "HH24"},  {'h', 1, "%-I", "FMHH12"},
    {'h', 2, "%I", "HH12"},    {'m', 1, "%-M", "FMMI"}, {'m', 2, "%M", "MI"},
    {'s', 1, "%-S", "FMSS"},   {'s', 2, "%S", "SS"},    {'S', 1, "%g", "MS"},
    {'S', 4, "%f", "US"},      {'E', 1, "%a", "Dy"},    {'E', 4, "%A", "FMDay"},
    {'a', 1, "%p", "AM"},
}};

// The loop runs on after a match so that the highest `min` reached wins: yy stops at %y, while
// yyyy passes it and ends at the row for 3, %Y. Null means the letter has no field.
const JavaField* java_field(char letter, std::size_t run) {
  const JavaField* found = nullptr;
  for (const JavaField& f : kJavaFields)
    if (f.letter == letter && run >= f.min) found = &f;
  return found;
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Walks a Java pattern: fields go through `field`, quoted and other text through `literal`.
template <class Field, class Literal>
void walk_java_pattern(std::string_view pattern, Field field, Literal literal) {
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\'') {
      // 'text' is literal; '' inside or outside quotes is one quote.
      if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
        literal(std::string_view("'"));
        i += 2;
        continue;
      }
      // A quote that is never closed takes the rest of the pattern as text. The callback gets a
      // view of this local string, so it must copy what it keeps.
      std::string text;
      for (++i; i < pattern.size(); ++i) {
        if (pattern[i] != '\'') {
          text += pattern[i];
        } else if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
          text += '\'';
          ++i;
        } else {
          ++i;
          break;
        }
      }
      literal(std::string_view(text));
      continue;
    }
    // Only letters form runs; other characters go through one at a time. A letter without a field
    // is passed on as literal text, which java_pattern_fields_to_strftime rules out beforehand.
    std::size_t run = 1;
    if (is_ascii_letter(c))
      while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    if (const JavaField* f = is_ascii_letter(c) ? java_field(c, run) : nullptr)
      field(*f);
    else
      literal(pattern.substr(i, run));
    i += run;
  }
}

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool starts_with_upper(std::string_view text, std::size_t at, std::string_view pattern) {
  // `at` must not exceed the text's size, or the unsigned subtraction wraps. The pattern must be
  // in upper case, since only the text is folded.
  if (text.size() - at < pattern.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (ascii_upper(text[at + i]) != pattern[i]) return false;
  return true;
}

// Rewrites the text of a string literal; any other node comes back as it was.
template <class Convert>
Expression convert_string_literal(Expression node, Convert convert) {
  if (!string_literal_text(node)) return node;
  auto& literal = node.get<ast::Kind::Literal>();
  // The converter returns a new string before the assignment happens, so it may read the old text
  // through a view.
  literal.text = convert(literal.text);
  return node;
}

// The elements of a format model that fill mode pads, longest first where one begins another.
constexpr std::string_view kPaddedElements[] = {
    "SSSSS", "MONTH", "IYYY", "YYYY", "HH24", "HH12", "YYY", "DDD", "DAY", "MON", "YY", "MM",
    "DD",    "DY",    "HH",   "MI",   "SS",   "IW",   "WW",  "CC",  "US",  "MS",  "Y",  "W"};

}  // namespace

// FM switches fill mode for all that follows until the next FM; here it is repeated before each
// padded element instead. FMDD.MM becomes FMDD.FMMM, and FMDD FMMM becomes FMDD MM because the
// second FM switches it off.
std::string fill_mode_per_element(std::string_view model) {
  std::string out;
  bool filling = false;
  for (std::size_t at = 0; at < model.size();) {
    if (starts_with_upper(model, at, "FM")) {
      filling = !filling;
      at += 2;
      continue;
    }
    if (model[at] == '"') {
      const std::size_t close = model.find('"', at + 1);
      // Quoted text keeps its quotes and is never searched for elements; without a closing quote
      // it runs to the end.
      const std::size_t end = close == std::string_view::npos ? model.size() : close + 1;
      out += model.substr(at, end - at);
      at = end;
      continue;
    }
    std::size_t length = 1;
    for (const std::string_view element : kPaddedElements) {
      if (!starts_with_upper(model, at, element)) continue;
      if (filling) out += "FM";
      length = element.size();
      break;
    }
    out += model.substr(at, length);
    at += length;
  }
  return out;
}

// Checks the whole pattern before converting: yyyy-MM-dd'T'HH passes, while yyyy-ww gives nothing
// because w has no field.
std::optional<std::string> java_pattern_fields_to_strftime(std::string_view pattern) {
  bool quoted = false;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    // An odd run of quotes opens or closes quoted text; an even run is made of escaped quotes or
    // an empty text and changes nothing.
    if (c == '\'') quoted = run % 2 == 1 ? !quoted : quoted;
    if (!quoted && is_ascii_letter(c) && !java_field(c, run)) return std::nullopt;
    i += run;
  }
  return java_pattern_to_strftime(pattern);
}

std::string strftime_to_format_model(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A percent sign at the very end has no letter after it and is copied.
    if (text[i] != '%' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    std::string_view element = model_element(text[i + 1]);
    // Unknown directives keep both characters, so %j stays %j and %% stays %%.
    if (element.empty()) {
      out += text[i];
      out += text[i + 1];
    } else {
      out += element;
    }
    ++i;
  }
  return out;
}

// Patterns are ASCII, so matching bytes case-insensitively is the same as matching upper-cased
// characters; a non-ASCII character never matches and is copied whole, byte by byte.
std::string format_model_to_strftime(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  std::size_t p = 0;
  bool unpadded = false;
  while (p < text.size()) {
    if (starts_with_upper(text, p, "FM")) {
      // Holds for the next element only, unlike the switch in fill_mode_per_element: FMDD.MM gives
      // %-d.%m.
      unpadded = true;
      p += 2;
      continue;
    }
    if (text[p] == '"') {
      const std::size_t close = text.find('"', p + 1);
      const std::string_view quoted =
          text.substr(p + 1, (close == std::string_view::npos ? text.size() : close) - p - 1);
      // A percent sign in the text is doubled, or strftime would read it as the start of a
      // directive.
      for (char c : quoted) out += c == '%' ? std::string_view("%%") : std::string_view(&c, 1);
      p = close == std::string_view::npos ? text.size() : close + 1;
      continue;
    }
    bool matched = false;
    for (const ModelGroup& group : kModelGroups) {
      if (starts_with_upper(text, p, group.pattern)) {
        // Only a single numeric directive can take the dash; names, years and groups of several
        // directives are written as the table has them.
        const bool numeric =
            group.strftime.size() == 2 &&
            std::string_view("mdHIMSj").find(group.strftime[1]) != std::string_view::npos;
        if (unpadded && numeric) {
          out += "%-";
          out += group.strftime[1];
        } else {
          out += group.strftime;
        }
        p += group.pattern.size();
        matched = true;
        break;
      }
    }
    unpadded = false;
    if (matched) continue;
    if (starts_with_upper(text, p, "SS")) {
      out += "%S";
      p += 2;
    } else if (starts_with_upper(text, p, "FF")) {
      char digit = p + 2 < text.size() ? text[p + 2] : 0;
      if (digit >= '0' && digit <= '9') {
        // Up to six digits are written as microseconds and seven to nine as nanoseconds, which is
        // %n in DuckDB: FF3 gives %f and FF9 gives %n.
        out += digit <= '6' ? "%f" : "%n";
        p += 3;
      } else {
        out += "%f";
        p += 2;
      }
    } else if (starts_with_upper(text, p, "AM") || starts_with_upper(text, p, "PM")) {
      out += "%p";
      p += 2;
    } else if (starts_with_upper(text, p, "TZH")) {
      out += "%z";
      p += 3;
    } else if (starts_with_upper(text, p, "TZM")) {
      p += 3;
    } else {
      out += text[p++];
    }
  }
  return out;
}

std::string java_pattern_to_strftime(std::string_view pattern) {
  std::string out;
  walk_java_pattern(
      pattern, [&](const JavaField& f) { out += f.strftime; },
      [&](std::string_view text) {
        for (char c : text) out += c == '%' ? std::string_view("%%") : std::string_view(&c, 1);
      });
  return out;
}

// Java's yyyy-MM-dd'T'HH:mm:ss becomes YYYY-MM-DD"T"HH24:MI:SS.
std::string java_pattern_to_format_model(std::string_view pattern) {
  std::string out;
  walk_java_pattern(
      pattern, [&](const JavaField& f) { out += f.model; },
      [&](std::string_view text) {
        // Letters would read as fields of the model: they go in double quotes.
        bool letters = false;
        for (char c : text) letters = letters || is_ascii_letter(c);
        if (!letters) {
          out += text;
          return;
        }
        out += '"';
        for (char c : text) {
          // A bare double quote would end the quoted text early.
          if (c == '"') out += '\\';
          out += c;
        }
        out += '"';
      });
  return out;
}

Expression duckdb_convert_format_literal(Expression node) {
  return convert_string_literal(std::move(node), format_model_to_strftime);
}

Expression duckdb_expand_format_shorthands(const Expression& node) {
  return convert_string_literal(node.clone(), [](std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '%' || i + 1 == text.size()) {
        out += text[i];
        continue;
      }
      // Taking the letter along with its percent sign keeps %%F intact: the second percent sign is
      // consumed here, so the F after it is plain text.
      char next = text[++i];
      if (next == 'F')
        out += "%Y-%m-%d";
      else if (next == 'T')
        out += "%H:%M:%S";
      else if (next == 'i')
        out += "%M";
      else if (next == 'e')
        out += "%-d";
      else
        (out += '%') += next;
    }
    return out;
  });
}

// A percent sign marks a text as strftime already, and only its shorthands are expanded. Otherwise
// the caller's notation decides, because the same letters differ: mm is minutes (%M) in a Java
// pattern and the month (%m) in a format model.
Expression duckdb_strftime_argument(const Expression& node, DateNotation otherwise) {
  const std::string* text = string_literal_text(node);
  if (!text || text->find('%') != std::string::npos) return duckdb_expand_format_shorthands(node);
  return convert_string_literal(node.clone(), [otherwise](std::string_view model) {
    return otherwise == DateNotation::kJavaPattern ? java_pattern_to_strftime(model)
                                                   : format_model_to_strftime(model);
  });
}

// Both spellings of seconds with a fraction become whole seconds and microseconds: %H:%M:%E6S
// gives %H:%M:%S.%f.
Expression expand_fractional_seconds_format(Expression node) {
  return convert_string_literal(std::move(node), [](std::string text) {
    text = gen::replace_all(gen::replace_all(text, "%E6S", "%S.%f"), "%E*S", "%S.%f");
    return text;
  });
}

// Accepts the format on either side and finds it by its percent sign, so strftime('%Y', d) and
// strftime(d, '%Y') give the same pair. On success both arguments are moved out of the call.
std::optional<StrftimeArguments> strftime_arguments(ast::Function& call) {
  if (call.args.size() != 2) return std::nullopt;
  auto is_format = [](const ast::Expression& node) {
    const std::string* text = string_literal_text(node);
    return text && text->find('%') != std::string::npos;
  };
  const bool first = is_format(call.args[0]);
  // Equal answers mean that both arguments look like formats or neither does; the order cannot be
  // told, and the call is left untouched.
  if (first == is_format(call.args[1])) return std::nullopt;
  ast::Expression& format = call.args[first ? 0 : 1];
  ast::Expression& value = call.args[first ? 1 : 0];
  return StrftimeArguments{.value = std::move(value), .format = std::move(format)};
}

}  // namespace tessoran::rewrites

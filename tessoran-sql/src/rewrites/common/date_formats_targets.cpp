// strftime formats in the notations of the targets' date-formatting calls.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "generator/text_replace.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;

// A strftime directive and its field in each notation, in the order of `DateCodes`; an empty
// field means the notation has none (the directive is then copied).
struct Field {
  char directive;
  std::array<std::string_view, 5> in;  // model, Java, MySQL, ClickHouse, .NET
};

// Oracle pads month and day names to the longest name; FM...FM writes them without padding and
// leaves the fields after them padded.
constexpr std::array<Field, 24> kFields{{
    {'Y', {"YYYY", "yyyy", "%Y", "%Y", "yyyy"}},
    {'y', {"YY", "yy", "%y", "%y", "yy"}},
    {'m', {"MM", "MM", "%m", "%m", "MM"}},
    {'d', {"DD", "dd", "%d", "%d", "dd"}},
    // The day and hour without a leading zero; ClickHouse's %e and %k pad them (with a space, or a
    // zero), so it has no such field.
    {'e', {"FMDDFM", "d", "%e", "", "d"}},
    {'H', {"HH24", "HH", "%H", "%H", "HH"}},
    {'k', {"FMHH24FM", "H", "%k", "", "H"}},
    {'I', {"HH12", "hh", "%h", "%I", "hh"}},
    {'M', {"MI", "mm", "%i", "%i", "mm"}},
    {'S', {"SS", "ss", "%S", "%S", "ss"}},
    {'f', {"FF6", "SSSSSS", "%f", "%f", "ffffff"}},
    {'p', {"AM", "a", "%p", "%p", "tt"}},
    {'b', {"Mon", "MMM", "%b", "%b", "MMM"}},
    {'B', {"FMMonthFM", "MMMM", "%M", "%M", "MMMM"}},
    {'a', {"Dy", "EEE", "%a", "%a", "ddd"}},
    {'A', {"FMDayFM", "EEEE", "%W", "%W", "dddd"}},
    {'j', {"DDD", "DDD", "%j", "%j", ""}},
    // Week and weekday fields where the notation has one of the same meaning.
    {'V', {"IW", "", "%v", "%V", ""}},
    {'G', {"IYYY", "", "%x", "", ""}},
    {'u', {"ID", "", "", "%u", ""}},
    {'U', {"", "", "%U", "", ""}},
    {'w', {"", "", "%w", "%w", ""}},
    {'F', {"YYYY-MM-DD", "yyyy-MM-dd", "%Y-%m-%d", "%F", "yyyy-MM-dd"}},
    {'T', {"HH24:MI:SS", "HH:mm:ss", "%T", "%T", "HH\\:mm\\:ss"}},
}};

// strftime's fields without their padding (`%-d`), in the same order of notations.
constexpr std::array<Field, 6> kUnpaddedFields{{
    {'d', {"FMDDFM", "d", "%e", "", "d"}},
    {'m', {"FMMMFM", "M", "%c", "", "M"}},
    {'H', {"FMHH24FM", "H", "%k", "", "H"}},
    {'I', {"FMHH12FM", "h", "%l", "", "h"}},
    {'M', {"FMMIFM", "m", "", "", "m"}},
    {'S', {"FMSSFM", "s", "", "", "s"}},
}};

std::string_view field_of(char directive, DateCodes codes, bool unpadded = false) {
  for (const Field& f :
       unpadded ? std::span<const Field>(kUnpaddedFields) : std::span<const Field>(kFields))
    if (f.directive == directive) return f.in[static_cast<std::size_t>(codes)];
  return {};
}

bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Literal text between fields, in the notation's quoting: text with letters (or, in a Java
// pattern, a quote) is quoted whole where the notation would read letters as fields; elsewhere
// the characters the notation reads are escaped.
void append_literal_text(std::string& out, std::string_view text, DateCodes codes) {
  const bool java = codes == DateCodes::kJavaPattern;
  const bool quotes_letters =
      java || codes == DateCodes::kFormatModel || codes == DateCodes::kDotNet;
  bool has_letter = false;
  for (char c : text) has_letter |= ascii_letter(c) || (java && c == '\'');
  if (has_letter && quotes_letters) {
    const char quote = java ? '\'' : '"';
    out += quote;
    for (char c : text) {
      out += c;
      if (java && c == quote) out += c;  // a quote inside a quoted section is written twice
    }
    out += quote;
    return;
  }
  for (char c : text) {
    const bool percent_code = codes == DateCodes::kMySql || codes == DateCodes::kClickHouse;
    if (codes == DateCodes::kDotNet &&
        std::string_view(":/%\\\"'").find(c) != std::string_view::npos)
      out += '\\';
    out += c;
    if (percent_code && c == '%') out += c;
  }
}

// MySQL codes whose strftime spelling differs.
struct MySqlCode {
  char code;
  std::string_view strftime;
};
constexpr std::array<MySqlCode, 12> kMySqlCodes{{
    {'c', "%-m"},
    {'k', "%-H"},
    {'l', "%-I"},
    {'v', "%V"},
    {'x', "%G"},
    {'i', "%M"},
    {'M', "%B"},
    {'W', "%A"},
    {'h', "%I"},
    {'s', "%S"},
    {'T', "%H:%M:%S"},
    {'r', "%I:%M:%S %p"},
}};

bool has_percent_code(std::string_view text) {
  for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 2))
    if (at + 1 < text.size() && ascii_letter(text[at + 1])) return true;
  return false;
}

// strftime's directives include the unpadded fields (`%-d`).
bool has_strftime_directive(std::string_view text) {
  return has_percent_code(text) || has_percent_code(gen::replace_all(text, "%-", "%"));
}

bool is_percent_format(const Expression& e) {
  const std::string* text = string_literal_text(e);
  return text && has_strftime_directive(*text);
}

// Targets whose formatting call takes a notation with fields of its own, not TO_CHAR's models. A
// target whose own TO_CHAR takes such a notation (Drill's Java patterns) reads its TO_CHAR as is.
bool reads_fields_of_its_own(DateFormatting target) {
  return !target.function.empty() && !upper_name_is(target.function, "TO_CHAR") &&
         target.codes != DateCodes::kFormatModel && target.codes != DateCodes::kExasolModel &&
         target.codes != DateCodes::kStrftime;
}

// TO_CHAR(x, model) as the target's call when the model is a date format every element of which
// the target's notation writes alike; null otherwise (a number format, or a model to refuse or
// keep, as the target's own rules decide).
ast::OptExpr format_model_call(ast::Function& call, DateFormatting target) {
  ModelConversion model = convert_date_model(*string_literal_text(call.args[1]), target.codes);
  if (!model.converted) return std::nullopt;
  return make_call(target.function, std::move(call.args[0]),
                   make_string(std::move(*model.converted)));
}

// The title-case spelling of the full month or day name element `rest` starts with, if any.
std::string_view full_name_element(std::string_view rest) {
  if (upper_name(rest.substr(0, 5)) == "MONTH") return "Month";
  if (upper_name(rest.substr(0, 3)) == "DAY") return "Day";
  return {};
}

}  // namespace

// Elements of a format model the other notations write otherwise: month and day names in
// capitals or small letters (only `Mon`, `Dy`, `Month` and `Day` match), full names padded to
// the longest name (unless FM or TM comes right before), fractions of a second to other than six
// digits.
bool has_element_written_otherwise(std::string_view model) {
  for (std::size_t at = 0; at < model.size(); ++at) {
    const std::string_view rest = model.substr(at);
    // The day of the year or month, not a day name read from its second letter on (DDDY).
    if (upper_name(rest.substr(0, 2)) == "DD") {
      at += upper_name(rest.substr(0, 3)) == "DDD" ? 2 : 1;
      continue;
    }
    const bool unpadded = at >= 2 && (upper_name(model.substr(at - 2, 2)) == "FM" ||
                                      upper_name(model.substr(at - 2, 2)) == "TM");
    if (const std::string_view name = full_name_element(rest); !name.empty()) {
      if (!rest.starts_with(name) || !unpadded) return true;
      at += name.size() - 1;
      continue;
    }
    if (upper_name(rest.substr(0, 3)) == "MON" && !rest.starts_with("Mon")) return true;
    if (upper_name(rest.substr(0, 2)) == "DY" && !rest.starts_with("Dy")) return true;
    if (upper_name(rest.substr(0, 2)) == "FF" && !rest.substr(2).starts_with('6')) return true;
  }
  return false;
}

std::string strftime_to_codes(std::string_view strftime, DateCodes codes) {
  if (codes == DateCodes::kStrftime) return std::string(strftime);
  if (codes == DateCodes::kExasolModel) return strftime_to_format_model(strftime);
  std::string out;
  std::string literal;
  auto flush = [&] {
    append_literal_text(out, literal, codes);
    literal.clear();
  };
  for (std::size_t i = 0; i < strftime.size(); ++i) {
    if (strftime[i] != '%' || i + 1 == strftime.size()) {
      literal += strftime[i];
      continue;
    }
    const char directive = strftime[++i];
    if (directive == '%') {
      literal += '%';
      continue;
    }
    flush();
    const bool unpadded = directive == '-' && i + 1 < strftime.size();
    const std::string_view field =
        unpadded ? field_of(strftime[++i], codes, true) : field_of(directive, codes);
    if (field.empty()) {
      out += '%';
      if (unpadded) out += '-';
      out += strftime[i];
    } else {
      out += field;
    }
  }
  flush();
  // One letter alone is one of .NET's standard formats (`d` the short date): `%d` is the field.
  if (codes == DateCodes::kDotNet && out.size() == 1 && ascii_letter(out[0]))
    out.insert(out.begin(), '%');
  return out;
}

std::string mysql_codes_to_strftime(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char code = text[++i];
    std::string_view spelt;
    for (const MySqlCode& m : kMySqlCodes)
      if (m.code == code) spelt = m.strftime;
    if (spelt.empty()) {
      out += '%';
      out += code;
    } else {
      out += spelt;
    }
  }
  return out;
}

std::optional<std::string> mysql_fields_to_strftime(std::string_view text) {
  // Codes strftime spells alike, besides those of `kMySqlCodes`.
  constexpr std::string_view kAlike = "YymdHSfpjabUw%";
  for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 2)) {
    if (at + 1 == text.size()) return std::nullopt;
    const char code = text[at + 1];
    const bool differs =
        std::ranges::any_of(kMySqlCodes, [&](const MySqlCode& m) { return m.code == code; });
    if (!differs && kAlike.find(code) == std::string_view::npos) return std::nullopt;
  }
  return mysql_codes_to_strftime(text);
}

bool strftime_fields_in(std::string_view strftime, DateCodes codes) {
  if (codes == DateCodes::kStrftime) return true;
  // Exasol's model is written by `strftime_to_format_model`, which copies a directive it lacks.
  if (codes == DateCodes::kExasolModel)
    return strftime_to_format_model(gen::replace_all(strftime, "%%", "")).find('%') ==
           std::string::npos;
  for (std::size_t i = 0; i < strftime.size(); ++i) {
    if (strftime[i] != '%') continue;
    if (++i == strftime.size()) return false;
    if (strftime[i] == '%') continue;
    const bool unpadded = strftime[i] == '-' && i + 1 < strftime.size();
    if (field_of(strftime[unpadded ? ++i : i], codes, unpadded).empty()) return false;
  }
  return true;
}

ModelConversion convert_date_model(std::string_view model, DateCodes codes) {
  if (has_percent_code(model)) return {};
  const std::string strftime = format_model_to_strftime(model);
  if (!has_percent_code(strftime) || strftime.find('9') != std::string::npos) return {};
  const ModelConversion unconverted{.date = true};
  if (has_element_written_otherwise(model)) return unconverted;
  // Letters left between the directives are elements without a conversion (FM, D, Q ...) or
  // quoted text; a directive without a field in `codes` would be copied as it is.
  for (std::size_t i = 0; i < strftime.size(); ++i) {
    if (strftime[i] == '%') {
      if (++i == strftime.size()) return unconverted;
      const bool unpadded = strftime[i] == '-' && i + 1 < strftime.size();
      if (field_of(strftime[unpadded ? ++i : i], codes, unpadded).empty()) return unconverted;
    } else if (ascii_letter(strftime[i]) || strftime[i] == '"') {
      return unconverted;
    }
  }
  // The time of day as the one directive the targets' own rules write for it (MySQL's %T).
  return {.date = true,
          .converted = strftime_to_codes(gen::replace_all(strftime, "%H:%M:%S", "%T"), codes)};
}

ast::OptExpr date_formatting_call(Expression& node, DateFormatting target) {
  Expression* value = nullptr;
  std::string strftime;
  if (auto* typed = node.try_get<Kind::TimeToStr>()) {
    if (typed->culture || typed->zone || target.function.empty()) return std::nullopt;
    value = &typed->this_;
    strftime = typed->format;
  } else if (auto* call = node.try_get<Kind::Function>(); call && call->args.size() == 2) {
    const std::string name = upper_name(call->name);
    // STRFTIME takes the format first in some dialects and second in others: the one string
    // literal with %-codes is the format.
    if (name == "STRFTIME" && is_percent_format(call->args[0]) && !is_percent_format(call->args[1]))
      std::swap(call->args[0], call->args[1]);
    const std::string* format = string_literal_text(call->args[1]);
    if (!format) return std::nullopt;
    const bool reads_mysql_codes =
        target.codes == DateCodes::kMySql || target.codes == DateCodes::kClickHouse;
    // TO_CHAR with %-codes is strftime's (DuckDB's), not a format model.
    if (name == "TIME_TO_STR" ||
        ((name == "STRFTIME" || name == "TO_CHAR") && has_strftime_directive(*format)))
      strftime = *format;
    else if (name == "DATE_FORMAT" && !reads_mysql_codes && has_percent_code(*format))
      strftime = mysql_codes_to_strftime(*format);
    else if (name == "TO_CHAR" && reads_fields_of_its_own(target)) {
      return format_model_call(*call, target);
    } else {
      return std::nullopt;
    }
    value = &call->args[0];
  } else {
    return std::nullopt;
  }
  // A field the notation lacks would be read as other fields or as text: the call is left to the
  // target's own rules.
  if (!strftime_fields_in(strftime, target.codes)) return std::nullopt;
  if (target.function.empty())
    return Expression::make<Kind::TimeToStr>(
        ast::TimeToStr{.this_ = std::move(*value), .format = std::move(strftime)});
  return make_call(target.function, std::move(*value),
                   make_string(strftime_to_codes(strftime, target.codes)));
}

}  // namespace tessoran::rewrites

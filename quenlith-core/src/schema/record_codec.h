#pragma once
// Table-driven reading and writing of the schema records. Each record declares its fields once
// (key, member, required or not) in a `RecordInfo` specialisation; `Codec<T>` reads a value of
// type T from the neutral document tree and writes it to a `ValueSink`. The reading rules (exact
// keys, unknown keys skipped, duplicates refused, required keys checked in declaration order,
// null handling, YAML plain scalars) live here once for every record type.
//
// Reading consumes the document: texts are moved out of it.
//
// Only the translation unit that declares the field tables includes this header.
#include <fmt/format.h>

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document.h"
#include "quenlith/schema/dialect.h"
#include "scalar_text.h"
#include "tessoran/excerpt.h"
#include "value_sink.h"

namespace quenlith::schema_io {

class ReadContext {
 public:
  ReadContext(std::string_view source, DocFlavor flavor) : source_(source), flavor_(flavor) {}

  bool yaml() const { return flavor_ == DocFlavor::yaml; }

  // Records the first failure, with the position of `at`; always returns false.
  bool fail(std::string message, const DocNode& at) {
    if (!error_) error_ = message + position_suffix(source_, at.offset);
    return false;
  }
  bool invalid_type(const DocNode& at, std::string_view expected);
  bool invalid_value(const DocNode& at, std::string_view found, std::string_view expected) {
    return fail(fmt::format("invalid value: {}, expected {}", found, expected), at);
  }

  std::optional<std::string>& error() { return error_; }

 private:
  std::string_view source_;
  DocFlavor flavor_;
  std::optional<std::string> error_;
};

// What a document node holds, for type errors ("string", "integer `5`", "map").
std::string describe_node(const DocNode& node, bool yaml);

inline bool ReadContext::invalid_type(const DocNode& at, std::string_view expected) {
  return fail(fmt::format("invalid type: {}, expected {}", describe_node(at, yaml()), expected),
              at);
}

// A YAML value written as nothing at all, or one of the null spellings.
inline bool reads_as_null(const DocNode& node, const ReadContext& ctx) {
  if (node.kind == DocNode::Kind::null) return true;
  return ctx.yaml() && node.kind == DocNode::Kind::string && node.plain && is_yaml_null(node.text);
}

// In YAML a list, map or record written as nothing reads as an empty one.
inline bool is_empty_yaml(const DocNode& node, const ReadContext& ctx) {
  return ctx.yaml() && node.empty;
}

template <class T>
struct Codec;

template <class R>
struct RecordInfo;  // specialised per record: `name` ("struct X") and `fields()`

enum class Presence : std::uint8_t { required, optional };

template <class R>
struct Field {
  std::string_view key;
  Presence presence;
  bool (*read)(DocNode&, R&, ReadContext&);
  void (*write)(const R&, ValueSink&);
};

template <auto Member>
struct MemberOf;
template <class R, class T, T R::*Member>
struct MemberOf<Member> {
  using Record = R;
  using Value = T;
};

template <auto Member>
constexpr Field<typename MemberOf<Member>::Record> field(std::string_view key, Presence presence) {
  using R = typename MemberOf<Member>::Record;
  using T = typename MemberOf<Member>::Value;
  return {key, presence,
          [](DocNode& node, R& record, ReadContext& ctx) {
            return Codec<T>::read(node, record.*Member, ctx);
          },
          [](const R& record, ValueSink& sink) { Codec<T>::write(record.*Member, sink); }};
}

template <class R>
requires requires { RecordInfo<R>::name; }
struct Codec<R> {
  static bool read(DocNode& node, R& out, ReadContext& ctx) {
    if (node.kind != DocNode::Kind::mapping && !is_empty_yaml(node, ctx)) {
      return ctx.invalid_type(node, RecordInfo<R>::name);
    }
    const std::span<const Field<R>> fields = RecordInfo<R>::fields();
    std::array<bool, 16> seen{};
    for (std::size_t i = 0; i < node.keys.size(); ++i) {
      std::size_t index = 0;
      while (index < fields.size() && fields[index].key != node.keys[i]) ++index;
      if (index == fields.size()) continue;  // unknown keys are skipped, whatever they hold
      if (seen[index]) {
        return ctx.fail(fmt::format("duplicate field `{}`", fields[index].key), node.items[i]);
      }
      seen[index] = true;
      if (!fields[index].read(node.items[i], out, ctx)) return false;
    }
    for (std::size_t index = 0; index < fields.size(); ++index) {
      if (!seen[index] && fields[index].presence == Presence::required) {
        return ctx.fail(fmt::format("missing field `{}`", fields[index].key), node);
      }
    }
    return true;
  }

  static void write(const R& record, ValueSink& sink) {
    sink.begin_object();
    for (const Field<R>& f : RecordInfo<R>::fields()) {
      sink.key(f.key);
      f.write(record, sink);
    }
    sink.end_object();
  }
};

template <>
struct Codec<std::string> {
  static bool read(DocNode& node, std::string& out, ReadContext& ctx) {
    // YAML takes any scalar as its text as written.
    if (node.kind == DocNode::Kind::string || is_empty_yaml(node, ctx)) {
      out = std::move(node.text);
      return true;
    }
    return ctx.invalid_type(node, "a string");
  }
  static void write(const std::string& value, ValueSink& sink) { sink.string(value); }
};

template <>
struct Codec<bool> {
  static bool read(DocNode& node, bool& out, ReadContext& ctx) {
    if (node.kind == DocNode::Kind::boolean) {
      out = node.boolean;
      return true;
    }
    if (ctx.yaml() && node.plain) {
      if (const auto value = parse_yaml_bool(node.text)) {
        out = *value;
        return true;
      }
    }
    return ctx.invalid_type(node, "a boolean");
  }
  static void write(bool value, ValueSink& sink) { sink.boolean(value); }
};

// Reads an unsigned integer no larger than `limit`.
bool read_unsigned(const DocNode& node, std::uint64_t limit, std::string_view expected,
                   std::uint64_t& out, ReadContext& ctx);

template <>
struct Codec<std::uint64_t> {
  static bool read(DocNode& node, std::uint64_t& out, ReadContext& ctx) {
    return read_unsigned(node, UINT64_MAX, "u64", out, ctx);
  }
  static void write(std::uint64_t value, ValueSink& sink) { sink.unsigned_integer(value); }
};

template <>
struct Codec<std::uint32_t> {
  static bool read(DocNode& node, std::uint32_t& out, ReadContext& ctx) {
    std::uint64_t wide = 0;
    if (!read_unsigned(node, UINT32_MAX, "u32", wide, ctx)) return false;
    out = static_cast<std::uint32_t>(wide);
    return true;
  }
  static void write(std::uint32_t value, ValueSink& sink) { sink.unsigned_integer(value); }
};

template <>
struct Codec<double> {
  static bool read(DocNode& node, double& out, ReadContext& ctx) {
    switch (node.kind) {
      case DocNode::Kind::floating: out = node.floating; return true;
      case DocNode::Kind::integer: out = static_cast<double>(node.integer); return true;
      case DocNode::Kind::unsigned_integer:
        out = static_cast<double>(node.unsigned_integer);
        return true;
      default: break;
    }
    if (ctx.yaml() && node.plain) {
      if (const auto value = parse_yaml_float(node.text)) {
        out = *value;
        return true;
      }
    }
    return ctx.invalid_type(node, "f64");
  }
  static void write(double value, ValueSink& sink) { sink.floating(value); }
};

template <>
struct Codec<SqlDialect> {
  static bool read(DocNode& node, SqlDialect& out, ReadContext& ctx) {
    std::string name;
    if (!Codec<std::string>::read(node, name, ctx)) return false;
    if (const auto dialect = sql_dialect_from_name(name)) {
      out = *dialect;
      return true;
    }
    return ctx.fail(fmt::format("unknown variant `{}`, expected {}", tessoran::excerpt(name),
                                sql_dialect_expectation()),
                    node);
  }
  static void write(SqlDialect value, ValueSink& sink) { sink.string(write_name(value)); }
};

template <class T>
struct Codec<std::optional<T>> {
  static bool read(DocNode& node, std::optional<T>& out, ReadContext& ctx) {
    if (reads_as_null(node, ctx) || is_empty_yaml(node, ctx)) {
      out.reset();
      return true;
    }
    return Codec<T>::read(node, out.emplace(), ctx);
  }
  static void write(const std::optional<T>& value, ValueSink& sink) {
    if (value) {
      Codec<T>::write(*value, sink);
    } else {
      sink.null();
    }
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static bool read(DocNode& node, std::vector<T>& out, ReadContext& ctx) {
    out.clear();
    if (is_empty_yaml(node, ctx)) return true;
    if (node.kind != DocNode::Kind::sequence) return ctx.invalid_type(node, "a sequence");
    out.resize(node.items.size());
    for (std::size_t i = 0; i < node.items.size(); ++i) {
      if (!Codec<T>::read(node.items[i], out[i], ctx)) return false;
    }
    return true;
  }
  static void write(const std::vector<T>& values, ValueSink& sink) {
    sink.begin_array();
    for (const T& value : values) Codec<T>::write(value, sink);
    sink.end_array();
  }
};

// Maps keyed by name: a repeated key replaces the earlier entry.
template <class T>
struct Codec<std::map<std::string, T, std::less<>>> {
  using Map = std::map<std::string, T, std::less<>>;
  static bool read(DocNode& node, Map& out, ReadContext& ctx) {
    out.clear();
    if (is_empty_yaml(node, ctx)) return true;
    if (node.kind != DocNode::Kind::mapping) return ctx.invalid_type(node, "a map");
    for (std::size_t i = 0; i < node.keys.size(); ++i) {
      T value;
      if (!Codec<T>::read(node.items[i], value, ctx)) return false;
      out.insert_or_assign(std::move(node.keys[i]), std::move(value));
    }
    return true;
  }
  static void write(const Map& values, ValueSink& sink) {
    sink.begin_object();
    for (const auto& [key, value] : values) {
      sink.key(key);
      Codec<T>::write(value, sink);
    }
    sink.end_object();
  }
};

}  // namespace quenlith::schema_io

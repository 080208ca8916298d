// Functions whose records hold method names, lengths, format texts or units beside their
// operands; `handled` tells the dispatch whether the kind was one of them.
#include "ast/func1.h"
#include "ast/func2_a.h"
#include "ast/func2_b.h"
#include "ast/func2_c.h"
#include "ast/ops.h"
#include "generator/call_writer.h"
#include "generator/generator.h"
#include "transforms/predicates.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using D = DialectType;
using gen::CallWriter;

namespace {

// An operand that needs no parentheses beside a comparison.
bool is_single_term(const Expression& e) {
  switch (e.kind()) {
    case Kind::Column:
    case Kind::Literal:
    case Kind::Boolean:
    case Kind::Null:
    case Kind::Paren:
    case Kind::Function: return true;
    default: return false;
  }
}

// An operand that is a truth value already: a condition, a logical operator or TRUE, FALSE or
// NULL, in parentheses or not.
bool is_truth_value(const Expression& e) {
  const Expression* x = &e;
  while (const auto* paren = x->try_get<Kind::Paren>()) x = &paren->this_;
  switch (x->kind()) {
    case Kind::And:
    case Kind::Or:
    case Kind::Not:
    case Kind::Xor:
    case Kind::Boolean:
    case Kind::Null: return true;
    default: return transforms::is_predicate(x->kind());
  }
}

}  // namespace

Status Generator::generate_call_form(const Expression& e, bool& handled) {
  handled = true;
  switch (e.kind()) {
    case Kind::Decode: {
      const auto& r = e.get<Kind::Decode>();
      return CallWriter(*this, "DECODE")
          .arg(r.this_)
          .pairs(r.search_results)
          .arg(r.default_)
          .finish();
    }
    case Kind::NamedStruct:
      return CallWriter(*this, "NAMED_STRUCT").pairs(e.get<Kind::NamedStruct>().pairs).finish();
    case Kind::DateBin: {
      // The unit and zone have no place in the call.
      const auto& r = e.get<Kind::DateBin>();
      return CallWriter(*this, "DATE_BIN").arg(r.this_).arg(r.expression).arg(r.origin).finish();
    }
    case Kind::ArraySort: {
      const auto& r = e.get<Kind::ArraySort>();
      return CallWriter(*this, "ARRAY_SORT").arg(r.this_).arg(r.comparator).finish();
    }
    case Kind::Stuff: {
      const auto& r = e.get<Kind::Stuff>();
      return CallWriter(*this, "STUFF")
          .arg(r.this_)
          .arg(r.start)
          .number(r.length)
          .arg(r.expression)
          .finish();
    }
    case Kind::Compress: {
      const auto& r = e.get<Kind::Compress>();
      return CallWriter(*this, "COMPRESS").arg(r.this_).format(r.method).finish();
    }
    case Kind::DecompressBinary: {
      const auto& r = e.get<Kind::DecompressBinary>();
      return CallWriter(*this, "DECOMPRESS").arg(r.this_).format(r.method).finish();
    }
    case Kind::DecompressString: {
      const auto& r = e.get<Kind::DecompressString>();
      return CallWriter(*this, "DECOMPRESS").arg(r.this_).format(r.method).finish();
    }
    case Kind::SHA2Digest: {
      const auto& r = e.get<Kind::SHA2Digest>();
      return CallWriter(*this, "SHA2_DIGEST").arg(r.this_).number(r.length).finish();
    }
    case Kind::NumberToStr: {
      const auto& r = e.get<Kind::NumberToStr>();
      return CallWriter(*this, "FORMAT").arg(r.this_).format(r.format).arg(r.culture).finish();
    }
    case Kind::ToNumber: {
      // The TRY form gives NULL where the text is no number.
      const auto& r = e.get<Kind::ToNumber>();
      return CallWriter(*this, r.safe ? "TRY_TO_NUMBER" : "TO_NUMBER")
          .arg(r.this_)
          .arg(r.format)
          .arg(r.nlsparam)
          .arg(r.precision)
          .arg(r.scale)
          .finish();
    }
    case Kind::ToDouble: {
      const auto& r = e.get<Kind::ToDouble>();
      return CallWriter(*this, "TO_DOUBLE").arg(r.this_).format(r.format).finish();
    }
    case Kind::ToBinary: {
      const auto& r = e.get<Kind::ToBinary>();
      return CallWriter(*this, "TO_BINARY").arg(r.this_).format(r.format).finish();
    }
    case Kind::ToDecfloat: {
      const auto& r = e.get<Kind::ToDecfloat>();
      return CallWriter(*this, "TO_DECFLOAT").arg(r.this_).format(r.format).finish();
    }
    case Kind::TryToDecfloat: {
      const auto& r = e.get<Kind::TryToDecfloat>();
      return CallWriter(*this, "TRY_TO_DECFLOAT").arg(r.this_).format(r.format).finish();
    }
    case Kind::TimeFromParts: {
      const auto& r = e.get<Kind::TimeFromParts>();
      return CallWriter(*this, "TIME_FROM_PARTS")
          .arg(r.hour)
          .arg(r.min)
          .arg(r.sec)
          .arg(r.nano)
          .finish();
    }
    case Kind::Timestamp: {
      const auto& r = e.get<Kind::Timestamp>();
      return CallWriter(*this, "TIMESTAMP").arg(r.this_).arg(r.zone).finish();
    }
    case Kind::LastDay: {
      const auto& r = e.get<Kind::LastDay>();
      write_keyword("LAST_DAY");
      write('(');
      TESSORAN_GEN_TRY(generate_expression(r.this_));
      if (r.unit) {
        write(", ");
        // This dialect names the week without its modifier.
        if (is(D::BigQuery) && r.unit->is<ast::DateTimeField::WeekWithModifier>())
          write_keyword("WEEK");
        else
          write_date_time_unit(*r.unit);
      }
      write(')');
      return {};
    }
    case Kind::MatchAgainst: {
      const auto& r = e.get<Kind::MatchAgainst>();
      if (is_any(D::Postgres, D::Redshift)) {
        // Full-text search as one text-search match per column.
        if (r.expressions.empty()) return {};
        const bool wrap = r.expressions.size() > 1;
        if (wrap) write('(');
        bool first = true;
        for (const Expression& column : r.expressions) {
          if (!first) write_keyword(" OR ");
          first = false;
          TESSORAN_GEN_TRY(generate_expression(column));
          write(" @@ ");
          TESSORAN_GEN_TRY(generate_expression(r.this_));
        }
        if (wrap) write(')');
        return {};
      }
      write_keyword("MATCH");
      write('(');
      TESSORAN_GEN_TRY(generate_list(r.expressions));
      write(')');
      write_keyword(" AGAINST");
      write('(');
      TESSORAN_GEN_TRY(generate_expression(r.this_));
      if (r.modifier) {
        write_space();
        TESSORAN_GEN_TRY(generate_expression(*r.modifier));
      }
      write(')');
      return {};
    }
    case Kind::Xor: {
      // An infix chain: a XOR b XOR ... Only MySQL reads XOR; elsewhere the truth values are
      // compared, (a <> b) <> c, each operand that is not a single term in parentheses. MySQL
      // takes a number for its truth (2 XOR 3 is false), so an operand that is not a condition
      // is compared with 0 first.
      const auto& r = e.get<Kind::Xor>();
      std::vector<const Expression*> operands;
      if (r.this_) operands.push_back(&*r.this_);
      if (r.expression) operands.push_back(&*r.expression);
      for (const Expression& x : r.expressions) operands.push_back(&x);
      const bool keyword = is(D::MySql);
      if (!keyword)
        for (std::size_t n = 2; n < operands.size(); ++n) write('(');
      for (std::size_t n = 0; n < operands.size(); ++n) {
        if (n > 0) write_keyword(keyword ? " XOR " : " <> ");
        const bool number = !keyword && !is_truth_value(*operands[n]);
        const bool term = keyword || (!number && is_single_term(*operands[n]));
        if (!term) write('(');
        TESSORAN_GEN_TRY(generate_expression(*operands[n]));
        if (number) write_keyword(" <> 0");
        if (!term) write(')');
        if (!keyword && n > 0 && n + 1 < operands.size()) write(')');
      }
      return {};
    }
    case Kind::NextValueFor: {
      const auto& r = e.get<Kind::NextValueFor>();
      write_keyword("NEXT VALUE FOR");
      write_space();
      TESSORAN_GEN_TRY(generate_expression(r.this_));
      if (r.order) {
        write_space();
        write_keyword("OVER");
        write(" (");
        TESSORAN_GEN_TRY(generate_expression(*r.order));
        write(')');
      }
      return {};
    }
    case Kind::JSONCast: {
      const auto& r = e.get<Kind::JSONCast>();
      TESSORAN_GEN_TRY(generate_expression(r.this_));
      if (output_ends_in_number()) write_space();
      write(".:");
      return generate_data_type(r.to);
    }
    default: handled = false; return {};
  }
}

}  // namespace tessoran

// Kind sets of the tag rules, kept out of the headers.
#include "tagger/kind_sets.h"

#include <bitset>

namespace quenlith::tagging {
namespace {

using K = Kind;

// Every node kind that counts as a function call when looking for functions over columns.
constexpr Kind kFunctionLike[] = {
    K::Cast, K::Exists, K::Function, K::AggregateFunction, K::WindowFunction, K::ConcatWs,
    K::Substring, K::Upper, K::Lower, K::Length, K::Trim, K::LTrim, K::RTrim, K::Replace,
    K::Reverse, K::Left, K::Right, K::Repeat, K::Lpad, K::Rpad, K::Split, K::RegexpLike,
    K::RegexpReplace, K::RegexpExtract, K::Overlay, K::Abs, K::Round, K::Floor, K::Ceil, K::Power,
    K::Sqrt, K::Cbrt, K::Ln, K::Log, K::Exp, K::Sign, K::Greatest, K::Least, K::CurrentDate,
    K::CurrentTime, K::CurrentTimestamp, K::CurrentTimestampLTZ, K::AtTimeZone, K::DateAdd,
    K::DateSub, K::DateDiff, K::DateTrunc, K::Extract, K::ToDate, K::ToTimestamp, K::Date, K::Time,
    K::DateFromUnixDate, K::UnixDate, K::UnixSeconds, K::UnixMillis, K::UnixMicros,
    K::UnixToTimeStr, K::TimeStrToDate, K::DateToDi, K::DiToDate, K::TsOrDiToDi,
    K::TsOrDsToDatetime, K::TsOrDsToTimestamp, K::YearOfWeek, K::YearOfWeekIso, K::Coalesce,
    K::NullIf, K::IfFunc, K::IfNull, K::Nvl, K::Nvl2, K::TryCast, K::SafeCast, K::Count, K::Sum,
    K::Avg, K::Min, K::Max, K::GroupConcat, K::StringAgg, K::ListAgg, K::ArrayAgg, K::CountIf,
    K::SumIf, K::Stddev, K::StddevPop, K::StddevSamp, K::Variance, K::VarPop, K::VarSamp, K::Median,
    K::Mode, K::First, K::Last, K::AnyValue, K::ApproxDistinct, K::ApproxCountDistinct,
    K::ApproxPercentile, K::Percentile, K::LogicalAnd, K::LogicalOr, K::Skewness, K::BitwiseCount,
    K::ArrayConcatAgg, K::ArrayUniqueAgg, K::BoolXorAgg, K::RowNumber, K::Rank, K::DenseRank,
    K::NTile, K::Lead, K::Lag, K::FirstValue, K::LastValue, K::NthValue, K::PercentRank,
    K::CumeDist, K::PercentileCont, K::PercentileDisc, K::Contains, K::StartsWith, K::EndsWith,
    K::Position, K::Initcap, K::Ascii, K::Chr, K::CharFunc, K::Soundex, K::Levenshtein,
    K::ByteLength, K::Hex, K::LowerHex, K::Unicode, K::ModFunc, K::Random, K::Rand, K::TruncFunc,
    K::Pi, K::Radians, K::Degrees, K::Sin, K::Cos, K::Tan, K::Asin, K::Acos, K::Atan, K::Atan2,
    K::IsNan, K::IsInf, K::IntDiv, K::Decode, K::DateFormat, K::FormatDate, K::Year, K::Month,
    K::Day, K::Hour, K::Minute, K::Second, K::DayOfWeek, K::DayOfWeekIso, K::DayOfMonth,
    K::DayOfYear, K::WeekOfYear, K::Quarter, K::AddMonths, K::MonthsBetween, K::LastDay, K::NextDay,
    K::Epoch, K::EpochMs, K::FromUnixtime, K::UnixTimestamp, K::MakeDate, K::MakeTimestamp,
    K::TimestampTrunc, K::TimeStrToUnix, K::SessionUser, K::SHA, K::SHA1Digest, K::TimeToUnix,
    K::ArrayFunc, K::ArrayLength, K::ArraySize, K::Cardinality, K::ArrayContains, K::ArrayPosition,
    K::ArrayAppend, K::ArrayPrepend, K::ArrayConcat, K::ArraySort, K::ArrayReverse,
    K::ArrayDistinct, K::ArrayJoin, K::ArrayToString, K::Unnest, K::Explode, K::ExplodeOuter,
    K::ArrayFilter, K::ArrayTransform, K::ArrayFlatten, K::ArrayCompact, K::ArrayIntersect,
    K::ArrayUnion, K::ArrayExcept, K::ArrayRemove, K::ArrayZip, K::Sequence, K::Generate,
    K::ExplodingGenerateSeries, K::ToArray, K::StarMap, K::StructFunc, K::StructExtract,
    K::NamedStruct, K::MapFunc, K::MapFromEntries, K::MapFromArrays, K::MapKeys, K::MapValues,
    K::MapContainsKey, K::MapConcat, K::ElementAt, K::TransformKeys, K::TransformValues,
    K::JsonExtract, K::JsonExtractScalar, K::JsonExtractPath, K::JsonArray, K::JsonObject,
    K::JsonQuery, K::JsonValue, K::JsonArrayLength, K::JsonKeys, K::JsonType, K::ParseJson,
    K::ToJson, K::JsonSet, K::JsonInsert, K::JsonRemove, K::JsonMergePatch, K::JsonArrayAgg,
    K::JsonObjectAgg, K::Convert, K::Typeof, K::BitwiseAndAgg, K::BitwiseOrAgg, K::BitwiseXorAgg,
    K::UserDefinedFunction, K::Filter, K::CosineDistance, K::DotProduct, K::EuclideanDistance,
    K::ManhattanDistance, K::JarowinklerSimilarity, K::Booland, K::Boolor, K::ParameterizedAgg,
    K::ArgMax, K::ArgMin, K::ApproxTopK, K::ApproxTopKAccumulate, K::ApproxTopKCombine,
    K::ApproxTopKEstimate, K::ApproxTopSum, K::ApproxQuantiles, K::Minhash, K::FarmFingerprint,
    K::Float64, K::Transform, K::Translate, K::Grouping, K::GroupingId, K::Anonymous,
    K::AnonymousAggFunc, K::CombinedAggFunc, K::CombinedParameterizedAgg, K::HashAgg, K::Hll,
    K::Apply, K::ToBoolean, K::ToMap, K::Pad, K::ToChar, K::ToNumber, K::ToDouble, K::Int64,
    K::StringFunc, K::ToDecfloat, K::TryToDecfloat, K::ToFile, K::ConvertToCharset,
    K::ConvertTimezone, K::GenerateSeries, K::AIAgg, K::AIClassify, K::ArrayAll, K::ArrayAny,
    K::ArrayConstructCompact, K::StPoint, K::StDistance, K::StringToArray, K::ArraySum,
    K::ObjectAgg, K::CastToStrType, K::CheckJson, K::CheckXml, K::TranslateCharacters,
    K::CurrentSchemas, K::CurrentDatetime, K::Localtime, K::Localtimestamp, K::Systimestamp,
    K::CurrentSchema, K::CurrentUser, K::UtcTime, K::UtcTimestamp, K::Timestamp, K::DateBin,
    K::Datetime, K::DatetimeAdd, K::DatetimeSub, K::DatetimeDiff, K::DatetimeTrunc, K::Dayname,
    K::MakeInterval, K::PreviousDay, K::Elt, K::TimestampAdd, K::TimestampSub, K::TimestampDiff,
    K::TimeSlice, K::TimeAdd, K::TimeSub, K::TimeDiff, K::TimeTrunc, K::DateFromParts,
    K::TimeFromParts, K::DecodeCase, K::Decrypt, K::DecryptRaw, K::Encode, K::Encrypt,
    K::EncryptRaw, K::EqualNull, K::ToBinary, K::Base64DecodeBinary, K::Base64DecodeString,
    K::Base64Encode, K::TryBase64DecodeBinary, K::TryBase64DecodeString, K::GapFill,
    K::GenerateDateArray, K::GenerateTimestampArray, K::GetExtract, K::Getbit, K::HexEncode,
    K::Compress, K::DecompressBinary, K::DecompressString, K::Xor, K::Nullif, K::Format,
    K::ObjectInsert, K::JSONBExists, K::JSONBContains, K::JSONBExtract, K::JSONExtract,
    K::JSONExtractQuote, K::JSONExtractArray, K::JSONExtractScalar, K::JSONBExtractScalar,
    K::JSONFormat, K::JSONBool, K::JSONArrayAppend, K::JSONArrayContains, K::JSONArrayInsert,
    K::ParseJSON, K::ParseUrl, K::ParseIp, K::ParseTime, K::ParseDatetime, K::MapCat, K::MapDelete,
    K::MapInsert, K::MapPick, K::MatchAgainst, K::MD5Digest, K::MD5NumberLower64,
    K::MD5NumberUpper64, K::Monthname, K::Ntile, K::Normalize, K::Normal, K::Predict,
    K::MLTranslate, K::FeaturesAtTime, K::GenerateEmbedding, K::MLForecast, K::ModelAttribute,
    K::VectorSearch, K::Quantile, K::ApproxQuantile, K::ApproxPercentileEstimate, K::Randn,
    K::Randstr, K::RangeN, K::RangeBucket, K::ReadCSV, K::ReadParquet, K::Reduce,
    K::RegexpExtractAll, K::RegexpILike, K::RegexpFullMatch, K::RegexpInstr, K::RegexpSplit,
    K::RegexpCount, K::RegrValx, K::RegrValy, K::RegrAvgy, K::RegrAvgx, K::RegrCount,
    K::RegrIntercept, K::RegrR2, K::RegrSxx, K::RegrSxy, K::RegrSyy, K::RegrSlope, K::SafeAdd,
    K::SafeDivide, K::SafeMultiply, K::SafeSubtract, K::SHA2, K::SHA2Digest, K::SortArray,
    K::SplitPart, K::SubstringIndex, K::StandardHash, K::StrPosition, K::Search, K::SearchIp,
    K::StrToDate, K::DateStrToDate, K::DateToDateStr, K::StrToTime, K::StrToUnix, K::StrToMap,
    K::NumberToStr, K::FromBase, K::Stuff, K::TimeToStr, K::TimeStrToTime, K::TsOrDsAdd,
    K::TsOrDsDiff, K::TsOrDsToDate, K::TsOrDsToTime, K::Unhex, K::Uniform, K::UnixToStr,
    K::UnixToTime, K::Uuid, K::TimestampFromParts, K::TimestampTzFromParts, K::Corr, K::WidthBucket,
    K::CovarSamp, K::CovarPop, K::Week, K::XMLElement, K::XMLGet, K::Zipf,
};

// The kinds, besides those the walk handles by name, whose operands the tree walk enters.
constexpr Kind kOperandKinds[] = {
    K::Cast, K::Upper, K::Lower, K::Length, K::LTrim, K::RTrim, K::Reverse, K::Abs, K::Sqrt,
    K::Cbrt, K::Ln, K::Exp, K::Sign, K::Date, K::Time, K::DateFromUnixDate, K::UnixDate,
    K::UnixSeconds, K::UnixMillis, K::UnixMicros, K::TimeStrToDate, K::DateToDi, K::DiToDate,
    K::TsOrDiToDi, K::TsOrDsToDatetime, K::TsOrDsToTimestamp, K::YearOfWeek, K::YearOfWeekIso,
    K::TryCast, K::SafeCast, K::BitwiseCount, K::Initcap, K::Ascii, K::Chr, K::Soundex,
    K::ByteLength, K::Hex, K::LowerHex, K::Unicode, K::Radians, K::Degrees, K::Sin, K::Cos, K::Tan,
    K::Asin, K::Acos, K::Atan, K::IsNan, K::IsInf, K::Year, K::Month, K::Day, K::Hour, K::Minute,
    K::Second, K::DayOfWeek, K::DayOfWeekIso, K::DayOfMonth, K::DayOfYear, K::WeekOfYear,
    K::Quarter, K::Epoch, K::EpochMs, K::TimeStrToUnix, K::SHA, K::SHA1Digest, K::TimeToUnix,
    K::ArrayLength, K::ArraySize, K::Cardinality, K::ArrayReverse, K::ArrayDistinct, K::Explode,
    K::ExplodeOuter, K::ArrayFlatten, K::ArrayCompact, K::ToArray, K::MapFromEntries, K::MapKeys,
    K::MapValues, K::JsonArrayLength, K::JsonKeys, K::JsonType, K::ParseJson, K::ToJson, K::Typeof,
    K::Paren, K::Annotated, K::Int64, K::JSONBool, K::MD5NumberLower64, K::MD5NumberUpper64,
    K::DateStrToDate, K::DateToDateStr, K::Like, K::ILike, K::Power, K::UnixToTimeStr, K::NullIf,
    K::IfNull, K::Nvl, K::Contains, K::StartsWith, K::EndsWith, K::Levenshtein, K::ModFunc,
    K::Atan2, K::IntDiv, K::AddMonths, K::MonthsBetween, K::NextDay, K::ArrayContains,
    K::ArrayPosition, K::ArrayAppend, K::ArrayPrepend, K::ArrayIntersect, K::ArrayUnion,
    K::ArrayExcept, K::ArrayRemove, K::StarMap, K::MapFromArrays, K::MapContainsKey, K::ElementAt,
    K::JsonMergePatch, K::Sum, K::Avg, K::Min, K::Max, K::ArrayAgg, K::CountIf, K::Stddev,
    K::StddevPop, K::StddevSamp, K::Variance, K::VarPop, K::VarSamp, K::Median, K::Mode, K::First,
    K::Last, K::AnyValue, K::ApproxDistinct, K::ApproxCountDistinct, K::LogicalAnd, K::LogicalOr,
    K::Skewness, K::ArrayConcatAgg, K::ArrayUniqueAgg, K::BoolXorAgg, K::BitwiseAndAgg,
    K::BitwiseOrAgg, K::BitwiseXorAgg, K::And, K::Or, K::Add, K::Sub, K::Mul, K::Div, K::Mod, K::Eq,
    K::Neq, K::Lt, K::Lte, K::Gt, K::Gte, K::BitwiseAnd, K::BitwiseOr, K::BitwiseXor, K::Concat,
    K::Is, K::Not, K::Neg, K::BitwiseNot, K::IsNull, K::Exists, K::Where, K::Having, K::Limit,
    K::Ordered, K::Substring, K::Trim, K::Between, K::Replace, K::Nvl2, K::Extract, K::Greatest,
    K::Least, K::Coalesce, K::ArrayConcat, K::ArrayZip, K::MapConcat, K::JsonArray, K::ConcatWs,
};

// Turns one of the kind lists above into a set with one bit per kind, so that a lookup costs a
// single bit test instead of a scan through a long list. N is deduced from the array, so entries
// can be added or removed without keeping a count in step. The order of a list has no effect on
// the result, and a kind listed twice would just set the same bit again.
template <std::size_t N>
std::bitset<kKindCount> kind_set(const Kind (&kinds)[N]) {
  // A default-constructed bitset has its bits all clear, so a kind missing from the list answers
  // false. A newly added Kind therefore belongs to neither set until someone puts it in a list.
  std::bitset<kKindCount> set;
  // The bit position is index(k), and the two lookups below must use the same mapping or they
  // would read another kind's bit. bitset::set throws std::out_of_range for a position at or past
  // kKindCount, so that constant has to stay above the index of every listed kind.
  for (Kind k : kinds) set.set(index(k));
  return set;
}

}  // namespace

// Answers from kFunctionLike alone, by exact kind. The node's arguments are not looked at, so
// whether a call really touches a column is for the caller to find out. Operators such as Add,
// Concat and Like are not in the list and give false, while Cast and Exists give true. Some
// enumerators differ only in letter case, such as NullIf and Nullif or NTile and Ntile, and each
// of them needs its own entry: adding one spelling does not cover the other.
bool is_function_like(Kind kind) {
  // The set is built on the first call and kept for the rest of the program. C++ guarantees that a
  // function-local static is initialized once even when several threads arrive together, and since
  // the set is const afterwards, later calls can read it at the same time without a lock. Being
  // local, it also does not depend on the order in which globals of different source files are
  // initialized.
  static const std::bitset<kKindCount> set = kind_set(kFunctionLike);
  // Unlike operator[], test checks its position and throws std::out_of_range, so a kind value
  // outside the enum's range raises an exception instead of reading past the set.
  return set.test(index(kind));
}

// Answers from kOperandKinds, which is independent of the function list: a kind can be in both, in
// one or in neither. Cast is in both. Paren, Add and Where are entered here but are not
// function-like, while Function and Round are function-like but not listed here. When a kind is
// added, decide on each list separately, because an entry in one changes nothing in the other.
// False means only that this set does not ask for the operands to be entered, as the walk has its
// own handling for the kinds it names.
bool walk_enters_operands(Kind kind) {
  // This function has its own static, built on its own first call, so using one lookup never
  // builds the other's set.
  static const std::bitset<kKindCount> set = kind_set(kOperandKinds);
  return set.test(index(kind));
}

}  // namespace quenlith::tagging

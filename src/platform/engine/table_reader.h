#pragma once
// One reader for every JSON table: items, price lists, levels, sounds, screen
// looks, the SDK stand-ins' settings and the remote configuration all go
// through it. A record is a struct whose members hold their defaults and
// which lists its fields once:
//
//   struct LevelEntry {
//     std::string file;
//     int32_t blocks = 0;
//     template <class F>
//     void Fields(F&& field) {
//       field("file", file, table::Required, table::Length{1});
//       field("blocks", blocks, table::Range{0, 6400});
//     }
//   };
//
// Every value that fits replaces its default. A value of the wrong type, out
// of its range, or a required field that is missing is one problem, named by
// the JSON pointer of the value ("/levels/0/file: expected text, got 7"), and
// that field keeps its default: the rest of the table still loads. The caller
// logs the problems with the file's name, one line each.
//
// What a field may be: bool; whole numbers; float, double; std::string;
// an enumeration with its names (table::Names); a record (a struct with
// Fields); std::optional<T> (null: none); std::vector<T> (a list);
// std::map<std::string, T> (an object by key); glm vectors (a list of
// numbers); Json (any value as it is); table::KnownKeys over a map (an object
// whose keys are those the map already holds); any type with a
// table::Value<T> specialisation.
//
// Null stands for "no value": a field holding null is treated as missing
// (an optional one becomes empty), and so is a map member holding null.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/json.h"
#include "platform/engine/log.h"

namespace dh::table {

// --- Rules: given after a field's value, in any order ---

// Inclusive bounds of a number; for a list or map of numbers, of each one.
struct Range {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
};
constexpr Range AtLeast(double min) { return {min, std::numeric_limits<double>::infinity()}; }

// How many elements a list or map, or characters a text, may have.
struct Length {
  size_t min = 0;
  size_t max = std::numeric_limits<size_t>::max();
};

// A missing field is a problem.
struct RequiredRule {};
inline constexpr RequiredRule Required;

// An element of a list or map with any problem is left out, as one problem.
// Without it, a list of records keeps every element in its place (its faulty
// fields at their defaults) and a list of plain values keeps its default
// when any element is wrong.
struct DropFaultyRule {};
inline constexpr DropFaultyRule DropFaulty;

// The names of an enumeration's values. A whole number equal to one of the
// listed values is accepted too, as editors often store enumerations so.
template <class E>
struct Names {
  std::span<const std::pair<const char*, E>> names;
};
template <class E, size_t N>
Names(const std::pair<const char*, E> (&)[N]) -> Names<E>;

// --- Problems ---

enum class Outcome { KeepsDefault, ListKeepsDefault, LeftOut, Ignored };

struct Problem {
  std::string path;     // JSON pointer of the value ("" for the whole table)
  std::string message;  // what is wrong with it
  Outcome outcome = Outcome::KeepsDefault;
};

// "path: message" (or the message alone for the whole table).
std::string Describe(const Problem& problem);
// What became of the value: "the default stays", "left out", ...
const char* Consequence(Outcome outcome);
// The pointer of `key` under `path`, with "~" and "/" escaped as pointers need.
std::string Child(const std::string& path, const std::string& key);
std::string Child(const std::string& path, size_t index);

struct Options {
  bool reportUnknownKeys = false;  // a key no field names is a problem (then ignored)
  // Numbers and flags may be written as text ("1.5", "TRUE"), and a text
  // field takes a number or a flag as its JSON text: what configuration
  // back ends and command lines deliver.
  bool looseScalars = false;
};

class Reader;

// Specialise to read a type of your own: Read reports its problems through
// `reader` and returns whether `value` was set.
template <class T>
struct Value {};

// A map whose keys are fixed by its defaults: the object's members with those
// keys replace the defaults; other members are ignored.
template <class Map>
struct KnownKeys {
  Map& map;
  template <class F>
  void Fields(F&& field) {
    for (auto& [key, value] : map) field(key.c_str(), value);
  }
};
template <class Map>
KnownKeys(Map&) -> KnownKeys<Map>;

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
struct IsGlmVector : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q>
struct IsGlmVector<glm::vec<L, T, Q>> : std::true_type {};

struct AnyField {
  template <class V, class... R>
  void operator()(const char*, V&&, const R&...) const {}
};
template <class T>
concept Record = requires(T& record) {
  record.Fields(AnyField{});
};
template <class T>
concept Custom = requires(Reader& reader, const Json& json, const std::string& path, T& value) {
  { Value<T>::Read(reader, json, path, value) } -> std::same_as<bool>;
};

template <class Rule, class... Rules>
constexpr bool Has = (std::is_same_v<Rule, Rules> || ...);

// The rule of type `Wanted` among `rules`, if one was given.
template <class Wanted, class... Rules>
std::optional<Wanted> Find(const Rules&... rules) {
  std::optional<Wanted> found;
  (
      [&] {
        if constexpr (std::is_same_v<Rules, Wanted>) found = rules;
      }(),
      ...);
  return found;
}

// The rules an element of a list or map is read with: the container keeps
// Required, DropFaulty and Length for itself.
template <class Rule>
auto ForElements(const Rule& rule) {
  if constexpr (std::is_same_v<Rule, Length> || std::is_same_v<Rule, RequiredRule> ||
                std::is_same_v<Rule, DropFaultyRule>)
    return std::tuple<>();
  else
    return std::tuple<const Rule&>(rule);
}

// What a value must be, for messages: "a whole number from 0 to 10".
std::string Expectation(const std::string& kind, const std::optional<Range>& range,
                        const std::optional<Length>& length);

}  // namespace detail

// Reads JSON values into typed values, collecting every problem.
class Reader {
 public:
  explicit Reader(Options options = {}) : _options(options) {}

  // Reads `json` (found at `path`) into `value`. Returns true when it fitted
  // and `value` was set; otherwise the problem is recorded and `value` stays
  // as it was. A record is read field by field, each faulty field keeping its
  // default; it counts as fitted when `json` is an object.
  template <class T, class... Rules>
  bool Read(const Json& json, const std::string& path, T& value, const Rules&... rules);

  void Report(std::string path, std::string message, Outcome outcome = Outcome::KeepsDefault);
  const std::vector<Problem>& Problems() const { return _problems; }
  const Options& GetOptions() const { return _options; }

  // Writes each problem as one line: "source: path: message; consequence".
  void LogProblems(const std::string& source, LogLevel level = LogLevel::Error) const;

 private:
  template <class T>
  bool ReadRecord(const Json& json, const std::string& path, T& record);
  template <class T, class... Rules>
  bool ReadList(const Json& json, const std::string& path, T& list, const Rules&... rules);
  template <class T, class... Rules>
  bool ReadMap(const Json& json, const std::string& path, T& map, const Rules&... rules);
  template <class T, class... Rules>
  bool ReadElement(const Json& json, const std::string& path, T& value, const Rules&... rules);
  template <class E, class... Rules>
  bool ReadEnum(const Json& json, const std::string& path, E& value, const Rules&... rules);

  // The plain values, in table_reader.cpp.
  bool ReadFlag(const Json& json, const std::string& path, bool& value);
  bool ReadNumber(const Json& json, const std::string& path, double& value, bool whole,
                  double typeMin, double typeMax, const std::optional<Range>& range);
  bool ReadText(const Json& json, const std::string& path, std::string& value,
                const std::optional<Length>& length);
  bool CheckLength(const Json& json, const std::string& path, size_t size, const char* kind,
                   const std::optional<Length>& length);
  void WrongValue(const std::string& path, const std::string& expected, const Json& json);

  Options _options;
  std::vector<Problem> _problems;
};

// --- Whole tables ---

// Reads JSON text into a new T (its defaults where the text has nothing that
// fits) and logs every problem as an error line naming `source`. Text that is
// not JSON at all is one warning and gives T's defaults.
template <class T>
T ReadTableText(const std::string& text, const std::string& source, const Options& options = {});

// --- Implementation ---

template <class T, class... Rules>
bool Reader::Read(const Json& json, const std::string& path, T& value, const Rules&... rules) {
  if constexpr (detail::Custom<T>) {
    return Value<T>::Read(*this, json, path, value);
  } else if constexpr (std::is_same_v<T, Json>) {
    value = json;
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    return ReadFlag(json, path, value);
  } else if constexpr (std::is_enum_v<T>) {
    return ReadEnum(json, path, value, rules...);
  } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
    double number = 0;
    using Limits = std::numeric_limits<T>;
    if (!ReadNumber(json, path, number, std::is_integral_v<T>,
                    static_cast<double>(Limits::lowest()), static_cast<double>(Limits::max()),
                    detail::Find<Range>(rules...)))
      return false;
    value = static_cast<T>(number);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return ReadText(json, path, value, detail::Find<Length>(rules...));
  } else if constexpr (detail::IsOptional<T>::value) {
    if (json.is_null()) {
      value.reset();
      return true;
    }
    typename T::value_type inner = value.value_or(typename T::value_type{});
    if (!Read(json, path, inner, rules...)) return false;
    value = std::move(inner);
    return true;
  } else if constexpr (detail::IsVector<T>::value || detail::IsGlmVector<T>::value) {
    return ReadList(json, path, value, rules...);
  } else if constexpr (detail::IsStringMap<T>::value) {
    return ReadMap(json, path, value, rules...);
  } else if constexpr (detail::Record<T>) {
    return ReadRecord(json, path, value);
  } else {
    static_assert(sizeof(T) == 0, "no table reading for this type");
  }
}

template <class T>
bool Reader::ReadRecord(const Json& json, const std::string& path, T& record) {
  if (!json.is_object()) {
    WrongValue(path, "an object", json);
    return false;
  }
  std::vector<std::string> known;
  record.Fields([&](const char* name, auto&& field, const auto&... rules) {
    using Field = std::remove_cvref_t<decltype(field)>;
    if (_options.reportUnknownKeys) known.emplace_back(name);
    const auto it = json.find(name);
    const bool absent = it == json.end() || it->is_null();
    if constexpr (detail::IsOptional<Field>::value)
      if (it != json.end() && it->is_null()) field.reset();
    if (absent) {
      if (detail::Has<RequiredRule, std::remove_cvref_t<decltype(rules)>...>)
        Report(Child(path, name), "missing");
      return;
    }
    Read(*it, Child(path, name), field, rules...);
  });
  if (_options.reportUnknownKeys)
    for (const auto& [key, member] : json.items())
      if (std::find(known.begin(), known.end(), key) == known.end())
        Report(Child(path, key), "unknown key", Outcome::Ignored);
  return true;
}

// One element of a list or map: read with the element rules, and with
// DropFaulty judged by whether it brought any problem that counts (an unknown
// key is only ignored).
template <class T, class... Rules>
bool Reader::ReadElement(const Json& json, const std::string& path, T& value,
                         const Rules&... rules) {
  constexpr bool dropFaulty = detail::Has<DropFaultyRule, Rules...>;
  Reader inner(_options);
  Reader& reader = dropFaulty ? inner : *this;
  const bool fitted =
      std::apply([&](const auto&... kept) { return reader.Read(json, path, value, kept...); },
                 std::tuple_cat(detail::ForElements(rules)...));
  if (!dropFaulty) return fitted;
  const Problem* fault = nullptr;
  for (Problem& problem : inner._problems) {
    if (problem.outcome == Outcome::Ignored)
      _problems.push_back(std::move(problem));
    else if (!fault)
      fault = &problem;
  }
  if (!fault) return fitted;
  const std::string where = fault->path.substr(std::min(path.size(), fault->path.size()));
  Report(path, (where.empty() ? "" : where + ": ") + fault->message, Outcome::LeftOut);
  return false;
}

template <class T, class... Rules>
bool Reader::ReadList(const Json& json, const std::string& path, T& list, const Rules&... rules) {
  using Element = std::remove_cvref_t<decltype(list[0])>;
  constexpr bool isGlm = detail::IsGlmVector<T>::value;
  std::optional<Length> length = detail::Find<Length>(rules...);
  if constexpr (isGlm)
    length = Length{static_cast<size_t>(T::length()), static_cast<size_t>(T::length())};
  const char* kind = isGlm ? "a list of numbers" : "a list";
  if (!json.is_array()) {
    WrongValue(path, detail::Expectation(kind, detail::Find<Range>(rules...), length), json);
    return false;
  }
  if (!CheckLength(json, path, json.size(), kind, length)) return false;
  constexpr bool records = detail::Record<Element> || detail::Custom<Element>;
  constexpr bool dropFaulty = detail::Has<DropFaultyRule, Rules...>;
  std::vector<Element> elements;
  for (size_t i = 0; i < json.size(); ++i) {
    Element element{};
    const bool fitted = ReadElement(json[i], Child(path, i), element, rules...);
    if (!fitted && dropFaulty) continue;
    if (!fitted && !records) {
      // A list of plain values is taken whole or not at all.
      _problems.back().outcome = Outcome::ListKeepsDefault;
      return false;
    }
    elements.push_back(std::move(element));
  }
  if constexpr (isGlm) {
    for (glm::length_t i = 0; i < T::length(); ++i) list[i] = elements[static_cast<size_t>(i)];
  } else {
    list = std::move(elements);
  }
  return true;
}

template <class T, class... Rules>
bool Reader::ReadMap(const Json& json, const std::string& path, T& map, const Rules&... rules) {
  if (!json.is_object()) {
    WrongValue(path, detail::Expectation("an object", std::nullopt, detail::Find<Length>(rules...)),
               json);
    return false;
  }
  if (!CheckLength(json, path, json.size(), "an object", detail::Find<Length>(rules...)))
    return false;
  T read;
  for (const auto& [key, member] : json.items()) {
    if (member.is_null()) continue;
    typename T::mapped_type element{};
    const size_t problems = _problems.size();
    if (ReadElement(member, Child(path, key), element, rules...)) {
      read.emplace(key, std::move(element));
    } else if (_problems.size() > problems) {
      _problems.back().outcome = Outcome::LeftOut;
    }
  }
  map = std::move(read);
  return true;
}

template <class E, class... Rules>
bool Reader::ReadEnum(const Json& json, const std::string& path, E& value, const Rules&... rules) {
  const std::optional<Names<E>> names = detail::Find<Names<E>>(rules...);
  std::string expected;
  for (const auto& [name, option] : names ? names->names : decltype(names->names){}) {
    if (json.is_string() && json.get_ref<const std::string&>() == name) {
      value = option;
      return true;
    }
    if (json.is_number() &&
        json.get<double>() == static_cast<double>(static_cast<std::underlying_type_t<E>>(option))) {
      value = option;
      return true;
    }
    expected += (expected.empty() ? "one of " : ", ") + std::string(name);
  }
  WrongValue(path, expected, json);
  return false;
}

template <class T>
T ReadTableText(const std::string& text, const std::string& source, const Options& options) {
  T table{};
  const std::optional<Json> json = JsonUtility::Parse(text, source);
  if (!json) return table;
  Reader reader(options);
  reader.Read(*json, "", table);
  reader.LogProblems(source);
  return table;
}

}  // namespace dh::table

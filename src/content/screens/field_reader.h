#pragma once
// The visitor a component's Fields is called with when a screen file sets
// its fields. Plain values go through the table reader (with the field's
// rules); a Ref<T> takes the path of an object of the same document, which
// is resolved once the whole document is built (a list of them, a list
// of paths); a Setter<T> is a reference
// handed to code (for engine components whose references are set by calls).
// Keys the component does not list are reported and ignored.

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/json.h"
#include "platform/engine/object.h"
#include "platform/engine/table_reader.h"

namespace dh::screens {

// A reference set by a call: takes the object found (of type T: a GameObject
// or a component on the object at the path).
template <class T>
using Setter = std::function<void(T*)>;

// A reference waiting for the document to be built: `set` takes the object
// found at `path` and returns what is wrong with it ("" when it fitted).
struct PendingReference {
  std::string pointer;  // JSON pointer of the value, for the error line
  std::string path;     // the object's path in the document
  std::function<std::string(GameObject&)> set;
};

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsRefList : std::false_type {};
template <class T, class A>
struct IsRefList<std::vector<Ref<T>, A>> : std::true_type {};
template <class T>
struct IsSetter : std::false_type {};
template <class T>
struct IsSetter<std::function<void(T*)>> : std::true_type {
  using Target = T;
};

// The object itself, or its component of type T.
template <class T>
std::string Pick(GameObject& object, const std::string& path, T*& found) {
  if constexpr (std::is_same_v<T, GameObject>) {
    found = &object;
  } else {
    found = object.GetComponent<T>();
    if (!found) return "the object at \"" + path + "\" has no such component";
  }
  return {};
}
}  // namespace detail

class FieldReader {
 public:
  FieldReader(table::Reader& reader, const Json& fields, std::string pointer,
              std::vector<PendingReference>& references)
      : _reader(reader), _fields(fields), _pointer(std::move(pointer)), _references(references) {}

  template <class V, class... Rules>
  void operator()(const char* name, V&& value, const Rules&... rules) {
    using T = std::remove_cvref_t<V>;
    _known.emplace_back(name);
    const auto it = _fields.find(name);
    const std::string pointer = table::Child(_pointer, name);
    if (it == _fields.end() || it->is_null()) {
      if constexpr ((std::is_same_v<Rules, table::RequiredRule> || ...))
        _reader.Report(pointer, "missing");
      return;
    }
    if constexpr (detail::IsRef<T>::value || detail::IsSetter<T>::value) {
      if (!it->is_string() || it->template get_ref<const std::string&>().empty()) {
        _reader.Report(pointer, "expected the path of an object, got " + DumpJson(*it));
        return;
      }
      Refer(pointer, it->template get<std::string>(), value);
    } else if constexpr (detail::IsRefList<T>::value) {
      if (!it->is_array()) {
        _reader.Report(pointer, "expected a list of object paths, got " + DumpJson(*it));
        return;
      }
      value.assign(it->size(), {});
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& path = (*it)[i];
        if (path.is_string() && !path.template get_ref<const std::string&>().empty())
          Refer(table::Child(pointer, i), path.template get<std::string>(), value[i]);
        else
          _reader.Report(table::Child(pointer, i),
                         "expected the path of an object, got " + DumpJson(path));
      }
    } else {
      _reader.Read(*it, pointer, value, rules...);
    }
  }

  // Reports the keys no field named (called once the fields were visited).
  void ReportUnknownKeys() {
    if (!_fields.is_object()) {
      _reader.Report(_pointer, "expected an object, got " + DumpJson(_fields));
      return;
    }
    for (const auto& [key, value] : _fields.items())
      if (std::find(_known.begin(), _known.end(), key) == _known.end())
        _reader.Report(table::Child(_pointer, key), "unknown field", table::Outcome::Ignored);
  }

 private:
  template <class T>
  void Refer(const std::string& pointer, const std::string& path, Ref<T>& field) {
    _references.push_back({pointer, path, [&field, path](GameObject& object) {
                             T* found = nullptr;
                             std::string fault = detail::Pick(object, path, found);
                             if (found) field = found;
                             return fault;
                           }});
  }
  template <class T>
  void Refer(const std::string& pointer, const std::string& path, const Setter<T>& setter) {
    _references.push_back({pointer, path, [setter, path](GameObject& object) {
                             T* found = nullptr;
                             std::string fault = detail::Pick(object, path, found);
                             if (found) setter(found);
                             return fault;
                           }});
  }

  table::Reader& _reader;
  const Json& _fields;
  std::string _pointer;
  std::vector<PendingReference>& _references;
  std::vector<std::string> _known;
};

}  // namespace dh::screens

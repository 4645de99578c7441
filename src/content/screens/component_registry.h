#pragma once
// The components a screen file may name, by type name. Each layer's content
// registers its own (register_components.cpp lists them): how to add one,
// how to set its fields (its Fields, or an adapter for an engine component
// whose settings are calls), and the methods a button's click may call.
//
//   registry.Add<GameManager>("GameManager")
//       .Method("StartGame", &GameManager::StartGame);
//   registry.Add<LayoutGroup>("LayoutGroup", [](LayoutGroup& group, FieldReader& field) {
//     field("spacing", group.Spacing);
//   });
//
// The subsystems' components only list their fields; they know nothing of
// the files.

#include <functional>
#include <map>
#include <string>
#include <type_traits>

#include "content/screens/field_reader.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace dh::screens {

class ComponentRegistry {
 public:
  struct Entry {
    std::function<Component*(GameObject&)> add;
    std::function<Component*(GameObject&)> find;
    std::function<void(Component&, FieldReader&)> fields;
    std::map<std::string, std::function<void(Component&)>> methods;
  };

  template <class T>
  class Registration {
   public:
    explicit Registration(Entry& entry) : _entry(entry) {}
    Registration& Method(const std::string& name, void (T::*method)()) {
      _entry.methods[name] = [method](Component& component) {
        (static_cast<T&>(component).*method)();
      };
      return *this;
    }

   private:
    Entry& _entry;
  };

  // The process-wide registry the builder reads; filled once at start-up.
  static ComponentRegistry& Get();

  // A component whose fields are its own Fields (or none).
  template <class T>
  Registration<T> Add(const std::string& name) {
    return Add<T>(name, [](T& component, FieldReader& field) {
      if constexpr (requires { component.Fields(field); }) component.Fields(field);
    });
  }
  // A component whose fields an adapter sets.
  template <class T>
  Registration<T> Add(const std::string& name, std::function<void(T&, FieldReader&)> fields) {
    static_assert(std::is_base_of_v<Component, T>);
    Entry& entry = _entries[name];
    entry.add = [](GameObject& object) -> Component* { return object.AddComponent<T>(); };
    entry.find = [](GameObject& object) -> Component* { return object.GetComponent<T>(); };
    entry.fields = [fields = std::move(fields)](Component& component, FieldReader& field) {
      fields(static_cast<T&>(component), field);
    };
    return Registration<T>(entry);
  }

  const Entry* Find(const std::string& name) const {
    const auto it = _entries.find(name);
    return it == _entries.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Entry> _entries;
};

// Fills the registry with every component of every layer (once).
void RegisterComponents();

}  // namespace dh::screens

namespace dh::screens {
// Each layer's components, in their own files (components_<layer>.cpp).
void RegisterEngineComponents(ComponentRegistry& registry);
void RegisterKernelComponents(ComponentRegistry& registry);
void RegisterMonetisationComponents(ComponentRegistry& registry);
void RegisterGameplayComponents(ComponentRegistry& registry);
void RegisterFlowComponents(ComponentRegistry& registry);
void RegisterSidePanelComponents(ComponentRegistry& registry);
void RegisterEconomyComponents(ComponentRegistry& registry);
}  // namespace dh::screens

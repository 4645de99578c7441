#pragma once
// The one builder of screen files (docs/screens.md): makes the object tree a
// file describes, adds and sets its components, binds its buttons and then
// resolves its references, which are paths of objects in the same document
// (the file and the files it includes, as one tree from its top objects).
//
// A fault of the data is one error line naming the file and the JSON pointer
// ("screens/menu.json: /objects/0/children/2/type: expected one of ...");
// the node, component or field keeps its default and the rest still builds.
// Build inside a scene build (or a build batch), so the components wake once
// the whole tree stands with its references set.

#include <functional>
#include <string>
#include <vector>

#include "content/screens/palette.h"
#include "platform/engine/game_object.h"

namespace dh::screens {

// What must stay code (the wall's blocks, the arm models, sound sources):
// a builder by name, which a node { "code": "Name" } calls with the node's
// parent (nullptr: the scene's roots).
using CodeBuilder = std::function<void(GameObject* parent)>;
void RegisterCode(const std::string& name, CodeBuilder builder);

class ScreenBuilder {
 public:
  explicit ScreenBuilder(Palette palette = LoadPalette());

  // Builds the objects of `file` (under assets/) under `parent`, or as scene
  // roots; returns the document's top objects. A file that cannot be read
  // is one error line and builds nothing.
  std::vector<GameObject*> Build(const std::string& file, GameObject* parent = nullptr);
  // The same from text, named `source` in error lines (its includes are files).
  std::vector<GameObject*> BuildText(const std::string& text, const std::string& source,
                                     GameObject* parent = nullptr);

 private:
  Palette _palette;
};

}  // namespace dh::screens

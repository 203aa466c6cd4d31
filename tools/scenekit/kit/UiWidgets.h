#pragma once
// The UI widgets of a scene's canvas, with the fields the runtime's UI components take.
// Rectangles are in pixels of a 1280 x 720 screen.
#include <string>

#include "kit/SceneWriter.h"

namespace scenekit {

using Id = SceneWriter::Id;

struct UiRect {
    double x = 0, y = 0, w = 0, h = 0;
};

Json rectJson(UiRect r);
// An RGB colour with its alpha, as the UI fields take it.
Json rgba(V3 color, double alpha);

// A backdrop panel; a hidden one is written inactive, for the game to show.
Id uiPanel(SceneWriter& w, Id parent, const std::string& name, UiRect r, V3 color, double alpha, bool shown = true);
// A prompt to act, hidden at first (or shown, with `shown`): a panel the window leaves out while
// a panel with buttons is up.
Id uiPrompt(SceneWriter& w, Id parent, const std::string& name, UiRect r, V3 color, double alpha, bool shown = false);
Id uiText(SceneWriter& w, Id parent, const std::string& name, UiRect r, const std::string& text, double fontSize);
// A label that names keys, with the words a touch screen shows instead.
Id uiText(SceneWriter& w, Id parent, const std::string& name, UiRect r, const std::string& text,
          const std::string& touchText, double fontSize);
// A button calling `onClick` (see buttonCall); `key` is its keyboard shortcut.
Id uiButton(SceneWriter& w, Id parent, const std::string& name, UiRect r, const std::string& label, Json onClick,
            const std::string& key = "");
// An image showing a picture of the scene's "pictures" list (SceneWriter::picture).
Id uiImage(SceneWriter& w, Id parent, const std::string& name, UiRect r, const std::string& picture,
           V3 tint = {1, 1, 1}, double alpha = 1);

// A button's call of an operation on a component of the target object.
Json buttonCall(const SceneWriter& w, Id target, const std::string& component, const std::string& operation);
Json buttonCall(const SceneWriter& w, Id target, const std::string& component, const std::string& operation,
                Json argument);

} // namespace scenekit

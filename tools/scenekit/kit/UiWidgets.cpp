/*
 * Writes each canvas widget as a new child object holding one component, and returns its id so the
 * caller can refer to it later. Rectangles and colours pass through rectJson() and rgba(), which
 * keeps their array order the same in every widget. buttonCall() builds the value that uiButton()
 * takes as `onClick`, so the target object must exist before the button that calls it.
 */
#include "kit/UiWidgets.h"

namespace scenekit {

Json rectJson(UiRect r) { return Json::array({r.x, r.y, r.w, r.h}); }

// Only the colour channels are rounded; alpha is written as given.
Json rgba(V3 c, double alpha) { return Json::array({round3(c.x), round3(c.y), round3(c.z), alpha}); }

Id uiPanel(SceneWriter& w, Id parent, const std::string& name, UiRect r, V3 color, double alpha, bool shown) {
    Id id = w.child(parent, name);
    if (!shown) w.inactive(id);
    w.add(id, "Panel", {{"rect", rectJson(r)}, {"color", rgba(color, alpha)}});
    return id;
}

Id uiPrompt(SceneWriter& w, Id parent, const std::string& name, UiRect r, V3 color, double alpha, bool shown) {
    Id id = w.child(parent, name);
    if (!shown) w.inactive(id);
    // Apart from its default visibility, the "prompt" flag is all that sets this apart from
    // uiPanel().
    w.add(id, "Panel", {{"rect", rectJson(r)}, {"color", rgba(color, alpha)}, {"prompt", true}});
    return id;
}

Id uiText(SceneWriter& w, Id parent, const std::string& name, UiRect r, const std::string& text, double fontSize) {
    Id id = w.child(parent, name);
    w.add(id, "Text", {{"rect", rectJson(r)}, {"text", text}, {"fontSize", fontSize}});
    return id;
}

Id uiText(SceneWriter& w, Id parent, const std::string& name, UiRect r, const std::string& text,
          const std::string& touchText, double fontSize) {
    Id id = w.child(parent, name);
    w.add(id, "Text", {{"rect", rectJson(r)}, {"text", text}, {"touchText", touchText}, {"fontSize", fontSize}});
    return id;
}

Id uiButton(SceneWriter& w, Id parent, const std::string& name, UiRect r, const std::string& label, Json onClick,
            const std::string& key) {
    Id id = w.child(parent, name);
    Json f = {{"rect", rectJson(r)}, {"label", label}, {"onClick", std::move(onClick)}};
    // A button without a shortcut gets no "key" field at all, rather than an empty one.
    if (!key.empty()) f["key"] = key;
    w.add(id, "Button", f);
    return id;
}

Id uiImage(SceneWriter& w, Id parent, const std::string& name, UiRect r, const std::string& picture, V3 tint,
           double alpha) {
    Id id = w.child(parent, name);
    w.add(id, "Image", {{"rect", rectJson(r)}, {"color", rgba(tint, alpha)}, {"picture", picture}});
    return id;
}

Json buttonCall(const SceneWriter& w, Id target, const std::string& component, const std::string& operation) {
    // The target is written as its scene path, because an Id means something only to the writer.
    return {{"target", w.path(target)}, {"component", component}, {"operation", operation}};
}

Json buttonCall(const SceneWriter& w, Id target, const std::string& component, const std::string& operation,
                Json argument) {
    Json c = buttonCall(w, target, component, operation);
    // Only this overload writes "argument"; calls made through the other have no such field.
    c["argument"] = std::move(argument);
    return c;
}

} // namespace scenekit

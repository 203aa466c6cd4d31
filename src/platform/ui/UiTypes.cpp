/*
 * Binds the names a scene file uses to members of panels, texts and images, and registers the UI
 * types by name.
 */
#include "platform/ui/UiTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectField.h"
#include "platform/ui/Text.h"

namespace rt {

void Panel::describe(TypeBuilder<Panel>& t) {
    // Rect values go through FieldCodec<Rect>, which refuses a negative width or height: [0, 0,
    // -1, 5] fails.
    t.field("rect", &Panel::rect);
    t.field("color", &Panel::color);
    t.field("title", &Panel::title);
    t.field("prompt", &Panel::prompt);
}

void Text::describe(TypeBuilder<Text>& t) {
    t.field("rect", &Text::rect);
    t.field("color", &Text::color);
    t.field("text", &Text::text);
    t.field("touchText", &Text::touchText);
    t.field("fontSize", &Text::fontSize);
    t.choice("align", &Text::align, {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}});
}

void Image::describe(TypeBuilder<Image>& t) {
    t.field("rect", &Image::rect);
    t.field("color", &Image::color);
    // Bound to the member itself, so a picture set this way bypasses setPicture() and its trace
    // event.
    t.field("picture", &Image::picture);
}

void registerUiTypes(TypeRegistry& r) {
    r.add<Panel>("Panel");
    r.add<Button>("Button");
    r.add<Text>("Text");
    r.add<Image>("Image");
}

} // namespace rt

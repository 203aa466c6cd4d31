#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Runtime.h"
#include "platform/media/Renderer.h"

using namespace rt;

// A colour set during play is traced, on the renderer's own copy of its material: the shared
// material stays as it was.
TEST(RendererTest, AColourSetDuringPlayIsTracedOnTheRenderersOwnCopy) {
    Runtime rt;
    std::vector<nlohmann::json> lines;
    rt.trace().setListener([&](const std::string& l) { lines.push_back(nlohmann::json::parse(l)); });
    auto& white = rt.activeScene().addAsset(std::make_unique<Material>("White", Color{1, 1, 1, 1}));
    SceneObject& hurdle = rt.createObject("Hurdles").addChild("HurdleA");
    Renderer& r = hurdle.addComponent<Renderer>();
    r.setMaterials({&white});
    rt.frame(1.0 / 60);
    lines.clear();
    r.setColor({1, 0, 0.8f, 1});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "color");
    EXPECT_EQ(lines[0]["object"], "Hurdles/HurdleA");
    EXPECT_EQ(lines[0]["material"], "White");
    EXPECT_EQ(lines[0]["color"], nlohmann::json::parse("[1.0, 0.0, 0.8, 1.0]"));
    EXPECT_EQ(r.drawn()->color, (Color{1, 0, 0.8f, 1}));
    EXPECT_EQ(white.color, (Color{1, 1, 1, 1}));
}

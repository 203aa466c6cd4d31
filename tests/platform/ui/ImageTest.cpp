/*
 * Sets an image's picture three times under an inactive canvas and checks the trace for a picture
 * event each time, carrying the object's path and the picture's name.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"

using namespace rt;

// The count-down's pictures: each one game code sets is traced, shown or not.
TEST(ImageTest, APictureSetByGameCodeIsTraced) {
    Runtime rt;
    std::vector<nlohmann::json> lines;
    // Each trace line is one JSON object; only picture events are kept, so other events cannot
    // upset the count.
    rt.trace().setListener([&](const std::string& l) {
        auto j = nlohmann::json::parse(l);
        if (j["event"] == "picture") lines.push_back(j);
    });
    auto& three = rt.activeScene().addAsset(std::make_unique<Picture>("count_three", "three.png"));
    auto& go = rt.activeScene().addAsset(std::make_unique<Picture>("count_go", "go.png"));
    SceneObject& canvas = rt.createObject("Canvas");
    Image& count = canvas.addChild("CountDown").addComponent<Image>();
    canvas.setActive(false);
    count.setPicture(&three);
    count.setPicture(&go);
    // Clearing the picture counts as setting one: it is traced with an empty name.
    count.setPicture(nullptr);
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& l : lines) EXPECT_EQ(l["object"], "Canvas/CountDown");
    EXPECT_EQ(lines[0]["picture"], "count_three");
    EXPECT_EQ(lines[1]["picture"], "count_go");
    EXPECT_EQ(lines[2]["picture"], "");
}

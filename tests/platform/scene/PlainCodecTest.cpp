// The shipped scenes are built from the loader's plain document through PlainCodec; every other
// scene goes through nlohmann's tree and FieldCodec. Both must take the same values and store
// the same result, or a scene would load differently depending on which way it went.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "platform/scene/PlainDocument.h"
#include "platform/scene/TypeRegistry.h"

namespace {

// Resolves nothing; a failure throws, as the loader's does.
struct Refusing : rt::FieldResolver {
    rt::SceneObject* object(const std::string&) override { return nullptr; }
    rt::Asset* asset(const std::string&, const std::string&) override { return nullptr; }
    const rt::TypeRegistry& registry() const override { return registry_; }
    [[noreturn]] void fail(const std::string& m) override { throw std::runtime_error(m); }
    rt::TypeRegistry registry_;
};

template <class V>
void expectSameReading(const std::string& text) {
    SCOPED_TRACE(text);
    Refusing r;
    nlohmann::json tree = nlohmann::json::parse(text);
    rt::PlainDocument doc;
    ASSERT_TRUE(doc.parse(text));
    V fromTree{}, fromPlain{};
    bool treeTakes = true;
    try {
        rt::FieldCodec<V>::read(fromTree, tree, r);
    } catch (const std::runtime_error&) {
        treeTakes = false;
    }
    bool plainTakes = rt::PlainCodec<V>::read(fromPlain, doc.root(), r);
    EXPECT_EQ(plainTakes, treeTakes);
    if (plainTakes && treeTakes) {
        EXPECT_EQ(fromPlain, fromTree);
    }
}

TEST(PlainCodec, TakesWhatTheTreeCodecTakesAndStoresTheSame) {
    const char* scalars[] = {"0", "7", "-3", "2147483647", "2147483648", "-2147483648", "-2147483649",
                             "18446744073709551615", "-9223372036854775808", "3.0", "3.5", "-0.0", "1e10",
                             "2147483647.0", "2147483648.0", "3.4028235e38", "3.5e38", "1e308", "0.1",
                             "true", "false", "null", "\"7\"", "\"a\\tb\"", "[1]", "{}"};
    for (const char* t : scalars) {
        expectSameReading<int>(t);
        expectSameReading<float>(t);
        expectSameReading<double>(t);
        expectSameReading<bool>(t);
        expectSameReading<std::string>(t);
    }
    const char* lists[] = {"[1, 2, 3]", "[0.5, -2, 3e-3]", "[1, 2]", "[1, 2, 3, 4]", "[1, 2, 3, 4, 5]",
                           "[1, \"a\", 3]", "[1e39, 0, 0]", "[18446744073709551615, 0, 0]", "[]", "5", "null"};
    for (const char* t : lists) {
        expectSameReading<rt::Vec3>(t);
        expectSameReading<rt::Color>(t);
        expectSameReading<std::vector<int>>(t);
        expectSameReading<std::vector<float>>(t);
    }
    // References: null is taken; a path or name that resolves to nothing is refused by both.
    for (const char* t : {"null", "\"Root/Child\"", "7"}) {
        expectSameReading<rt::Ref<rt::SceneObject>>(t);
        expectSameReading<std::vector<rt::Ref<rt::SceneObject>>>(std::string("[") + t + "]");
    }
}

} // namespace

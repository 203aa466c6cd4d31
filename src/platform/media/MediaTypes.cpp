/*
 * Tells the type registry which media components exist and how the materials, clips, pictures and
 * models of a scene are built. Clips, pictures and models each have one function that makes the
 * asset from a file; it serves both the entries listed in a scene and the registry's own calls
 * with a name and a relative path. Errors from reading sound and model files are turned into
 * failures of the AssetReader, so they surface as load errors of the scene.
 */
#include "platform/media/MediaTypes.h"

#include <nlohmann/json.hpp>

#include "platform/media/Animator.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/Model.h"
#include "platform/media/ModelLibrary.h"
#include "platform/media/ParticleBurst.h"
#include "platform/media/Picture.h"
#include "platform/media/Renderer.h"
#include "platform/media/SoundFile.h"
#include "platform/media/WavHeader.h"
#include "platform/scene/TypeRegistry.h"

namespace rt {
namespace {

std::string inQuotes(const std::string& s) { return "'" + s + "'"; }

// Color is the one key that must be there; the others keep the defaults of Material when absent.
// The check for it comes before the read because operator[] on a const json must not be given a
// missing key.
std::unique_ptr<Asset> readMaterial(const std::string& name, const nlohmann::json& m, AssetReader& r) {
    auto mat = std::make_unique<Material>(name);
    std::string where = "material " + inQuotes(name);
    if (!m.contains("color")) r.fail("missing \"color\"");
    // The place is set before each read so that a failure inside the codec names the material and
    // the key at fault.
    r.at(where + " key 'color'");
    FieldCodec<Color>::read(mat->color, m["color"], r);
    if (m.contains("secondColor")) {
        r.at(where + " key 'secondColor'");
        FieldCodec<Color>::read(mat->secondColor, m["secondColor"], r);
    }
    if (m.contains("pattern")) {
        r.at(where + " key 'pattern'");
        FieldCodec<std::string>::read(mat->pattern, m["pattern"], r);
    }
    if (m.contains("emissive")) {
        r.at(where + " key 'emissive'");
        FieldCodec<bool>::read(mat->emissive, m["emissive"], r);
    }
    return mat;
}

// A clip's length comes from its file's header (Ogg or WAV), so scenes know it headless.
std::unique_ptr<Asset> clipFromFile(const std::string& name, const std::string& rel, AssetReader& r) {
    std::string path = r.assetPath(rel);
    double seconds = 0;
    try {
        // The error knows only what is wrong with the sound, so the catch adds the clip's name and
        // its path under assets.
        seconds = SoundFile::seconds(path);
    } catch (const WavError& e) {
        r.fail("clip " + inQuotes(name) + " file assets/" + rel + ": " + e.what());
    }
    return std::make_unique<AudioClip>(name, seconds, path);
}

std::unique_ptr<Asset> pictureFromFile(const std::string& name, const std::string& rel, AssetReader& r) {
    return std::make_unique<Picture>(name, r.assetPath(rel));
}

// A model's node tree is read here, so a bad file fails the scene's load; its triangles wait
// for a window to draw them.
std::unique_ptr<Asset> modelFromFile(const std::string& name, const std::string& rel, AssetReader& r) {
    std::shared_ptr<const ModelData> data;
    try {
        // The description of the model goes in with the call, so the text of a ModelError is
        // passed on as it stands, with no second prefix.
        data = ModelLibrary::get(r.assetPath(rel), "model " + inQuotes(name) + " file assets/" + rel);
    } catch (const ModelError& e) {
        r.fail(e.what());
    }
    return std::make_unique<Model>(name, std::move(data));
}

void registerAssetKinds(TypeRegistry& r) {
    // A material is built from its entry alone, so it has no function for reading a file and none
    // for reading ahead.
    r.addAssetKind({Material::kAssetKind, "materials", {"name", "color", "pattern", "secondColor", "emissive"},
                    readMaterial, "", "", nullptr, nullptr});
    r.addAssetKind({AudioClip::kAssetKind, "clips", {"name", "file"},
                    [](const std::string& name, const nlohmann::json& entry, AssetReader& r) {
                        std::string rel = r.entryFile(entry);
                        r.at("");
                        return clipFromFile(name, rel, r);
                    },
                    "audio", ".ogg", clipFromFile, nullptr});
    r.addAssetKind({Picture::kAssetKind, "pictures", {"name", "file"},
                    [](const std::string& name, const nlohmann::json& entry, AssetReader& r) {
                        return pictureFromFile(name, r.entryFile(entry), r);
                    },
                    "pictures", ".png", pictureFromFile, nullptr});
    r.addAssetKind({Model::kAssetKind, "models", {"name", "file"},
                    [](const std::string& name, const nlohmann::json& entry, AssetReader& r) {
                        std::string rel = r.entryFile(entry);
                        r.at("");
                        return modelFromFile(name, rel, r);
                    },
                    "models", ".glb", modelFromFile,
                    // Read ahead as modelFromFile reads it: the same file, under the same name.
                    [](const std::string& name, const std::string& rel, const std::string& path) {
                        // The returned data is dropped; the call is made for its effect on
                        // ModelLibrary. A ModelError is not caught here and reaches the caller.
                        ModelLibrary::get(path, "model " + inQuotes(name) + " file assets/" + rel);
                    }});
}

} // namespace

// The names are given as text, so renaming a class does not change the name it is registered
// under.
void registerMediaTypes(TypeRegistry& r) {
    registerAssetKinds(r);
    r.add<Renderer>("Renderer");
    r.add<Camera>("Camera");
    r.add<Light>("Light");
    r.add<Animator>("Animator");
    r.add<AudioSource>("AudioSource");
    r.add<ParticleBurst>("ParticleBurst");
}

} // namespace rt

/*
 * Keeps the settings text in one of two places behind the same interface: a file in a folder, or
 * an item in a StorageArea. Both build their path from the folder and Settings::kFileName, and
 * both add Settings::kBadSuffix for text put aside. The folder version writes a second file and
 * renames it over the old one, while the storage version hands the text to the area under a key
 * made from the path.
 */
#include "platform/render/window/SettingsPlace.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/core/WholeFile.h"
#include "platform/render/window/Settings.h"
#include "platform/store/ProgressText.h"
#include "platform/store/StorageArea.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

class Folder final : public SettingsPlace {
public:
    explicit Folder(std::string dir) : dir_(std::move(dir)), path_(fs::path(dir_) / Settings::kFileName) {}

    std::string where() const override { return "settings file " + path_.string(); }

    std::optional<std::string> read() override {
        std::error_code ec;
        if (!fs::exists(path_, ec)) return std::nullopt;
        try {
            return WholeFile::read(path_.string(), WholeFile::kSettingsLimit);
        } catch (const WholeFileError& e) {
            // Rethrown as the type SettingsPlace promises, with the reason kept.
            throw std::runtime_error(e.what());
        }
    }

    void write(const std::string& text) override {
        std::error_code ec;
        fs::create_directories(dir_, ec);
        if (ec) throw std::runtime_error("cannot make the folder " + dir_ + ": " + ec.message());
        // The new text goes to settings.json.new in the same folder, so the rename stays within
        // one directory and the old settings remain whole until it happens.
        fs::path temp = path_;
        temp += ".new";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << text;
            // Pushes the buffered text out now, so that a full disk shows in the check below,
            // before the old file is replaced. The block then closes the file ahead of the rename.
            out.flush();
            if (!out) throw std::runtime_error("cannot write " + temp.string());
        }
        fs::rename(temp, path_, ec);
        if (ec) {
            fs::remove(temp, ec);
            throw std::runtime_error("cannot replace " + path_.string() + ": " + ec.message());
        }
    }

    std::string keepAside() override {
        fs::path aside = path_;
        aside += Settings::kBadSuffix;
        std::error_code ec;
        // Replaces an earlier settings.json.bad, so just the latest bad file is kept;
        // settings.json itself is gone until the next write().
        fs::rename(path_, aside, ec);
        if (ec) throw std::runtime_error("it could not be moved aside (" + ec.message() + ")");
        return aside.filename().string();
    }

private:
    // Must stay declared before path_, which is built from it after the constructor's argument has
    // been moved away.
    std::string dir_;
    fs::path path_;
};

class Storage final : public SettingsPlace {
public:
    Storage(std::shared_ptr<StorageArea> area, const std::string& dir)
        : area_(std::move(area)), path_((fs::path(dir) / Settings::kFileName).string()), key_(ProgressText::itemKey(path_)) {}

    std::string where() const override { return "settings " + path_ + " in the browser's storage"; }
    std::optional<std::string> read() override { return area_->getItem(key_); }
    void write(const std::string& text) override { area_->setItem(key_, text); }
    std::string keepAside() override {
        const std::string aside = path_ + Settings::kBadSuffix;
        // The bad text gets a key of its own, and nothing is removed here; the next write() sets
        // the item under key_ anew.
        area_->copyItem(key_, ProgressText::itemKey(aside));
        return std::string(Settings::kFileName) + Settings::kBadSuffix;
    }

private:
    std::shared_ptr<StorageArea> area_;
    // path_ comes first because key_ is made from it.
    std::string path_, key_;
};

} // namespace

std::unique_ptr<SettingsPlace> SettingsPlace::folder(const std::string& dir) { return std::make_unique<Folder>(dir); }

std::unique_ptr<SettingsPlace> SettingsPlace::storage(std::shared_ptr<StorageArea> area, const std::string& dir) {
    return std::make_unique<Storage>(std::move(area), dir);
}

} // namespace rt

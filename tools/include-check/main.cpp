// include-check: fails, naming file and line, when a file of src/ includes a header of a module
// that its own module does not depend on, or a header that another module keeps internal (a
// path with an "internal/" folder).
//
//   include-check <tree with src/> <manifest>
//
// The manifest (written by cmake/Modules.cmake) has one line per folder of src/:
// "folder: folders its files may include". A file belongs to the longest folder it lies in.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Manifest = std::map<std::string, std::set<std::string>>;

bool readManifest(const std::string& path, Manifest& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::set<std::string>& allowed = out[line.substr(0, colon)];
        std::istringstream rest(line.substr(colon + 1));
        for (std::string f; rest >> f;) allowed.insert(f);
    }
    return true;
}

// The module folder a path (relative to src/) lies in; "" for none.
std::string moduleOf(const Manifest& m, const std::string& path) {
    std::string best;
    for (auto& [folder, allowed] : m)
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/' && folder.size() > best.size())
            best = folder;
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: include-check <tree with src/> <manifest>\n";
        return 2;
    }
    fs::path src = fs::path(argv[1]) / "src";
    Manifest manifest;
    if (!readManifest(argv[2], manifest) || manifest.empty()) {
        std::cerr << "include-check: cannot read the module manifest " << argv[2] << "\n";
        return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(src, ec)) {
        std::cerr << "include-check: no folder " << src.string() << "\n";
        return 2;
    }

    std::vector<std::string> files;
    for (auto& e : fs::recursive_directory_iterator(src)) {
        std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(fs::relative(e.path(), src).generic_string());
    }
    std::sort(files.begin(), files.end());

    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> errors;
    for (const std::string& file : files) {
        std::string own = moduleOf(manifest, file);
        if (own.empty()) {
            errors.push_back("src/" + file + ": belongs to no module (declare its folder with busgame_module)");
            continue;
        }
        std::ifstream in(src / file);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            std::string header = m[1];
            std::string theirs = moduleOf(manifest, header);
            if (theirs.empty() || theirs == own) continue; // a header beside the file, or the module's own
            std::string at = "src/" + file + ":" + std::to_string(n) + ": includes " + header;
            if (header.find("/internal/") != std::string::npos)
                errors.push_back(at + ", which is internal to " + theirs);
            else if (!manifest[own].count(theirs))
                errors.push_back(at + " of " + theirs + ", which " + own + " does not depend on");
        }
    }

    for (const std::string& e : errors) std::cerr << e << "\n";
    if (!errors.empty()) {
        std::cerr << errors.size() << " include(s) break the module rule (cmake/Modules.cmake)\n";
        return 1;
    }
    std::cout << "includes of " << files.size() << " files keep to the module rule\n";
    return 0;
}

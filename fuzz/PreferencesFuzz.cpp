// Preferences files as a damaged disk or another writer leaves them: opened, read, changed, saved and
// opened again. A save that succeeds must read back: a set key with its value, a deleted key gone.

#include "FuzzSupport.h"

#include "platform/storage/Preferences.h"

#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(fuzzsupport::Setup()) / "prefs";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.db").string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    bool saved = false;
    {
        platform::Preferences p(path);
        for (const char* key : {"coins", "level", "", "localuserdata0", "userstages"}) {
            (void)p.GetInt(key);
            (void)p.GetLong(key);
            (void)p.GetFloat(key);
            (void)p.GetString(key);
        }
        p.DeleteKey("coins");
        p.SetLong("level", 42);
        p.SetString("", "empty key");
        saved = p.Save();
    }
    platform::Preferences again(path);
    if (saved && (again.HasKey("coins") || again.GetLong("level") != 42 || again.GetString("") != "empty key"))
        fuzzsupport::Broken("a saved change did not read back");
    return 0;
}

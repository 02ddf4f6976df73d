#pragma once
// What the fuzz targets share: a private scratch folder for the files they read, and a
// check that stops the run with a message when a property fails.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace sonavis::fuzz {

// A folder of this process's own, made once and left for the system's cleaner; or the
// one SONAVIS_FUZZ_SCRATCH names, where scripts/fuzz.sh picks up a saved settings file.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        if (const char* given = std::getenv("SONAVIS_FUZZ_SCRATCH")) return std::string(given);
        std::string name = "/tmp/sonavis-fuzz.XXXXXX";
        if (!::mkdtemp(name.data())) std::abort();
        return name;
    }();
    return folder;
}

inline std::string WriteScratch(const char* name, const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

inline void Require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

} // namespace sonavis::fuzz

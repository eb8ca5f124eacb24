#pragma once
// The outside programs the tests and benchmarks start, each by its name on
// PATH, with the Debian package that installs it. scripts/deps.sh installs
// each of these packages, and scripts/check-deps.sh (run by CI before the
// tests) fails when a row names another package than the one that installs
// the program, or when a program the tests, benchmarks or scripts start
// comes from a package deps.sh does not list.
#include <cstring>

namespace testenv {

struct ProgramPackage {
    const char* program;
    const char* package;
};

inline constexpr ProgramPackage kProgramPackages[] = {
    { "pdfimages", "poppler-utils" },
    { "pdfinfo", "poppler-utils" },
    { "pdftoppm", "poppler-utils" },
    { "qpdf", "qpdf" },
    { "tiff2pdf", "libtiff-tools" },
    { "tiff2rgba", "libtiff-tools" },
    { "tiffcmp", "libtiff-tools" },
    { "tiffinfo", "libtiff-tools" },
    { "unpaper", "unpaper" },
};

// The package of a program of the table, nullptr for one not in it.
inline const char* packageOf(const char* program)
{
    for (const ProgramPackage& p : kProgramPackages) {
        if (std::strcmp(p.program, program) == 0)
            return p.package;
    }
    return nullptr;
}

} // namespace testenv

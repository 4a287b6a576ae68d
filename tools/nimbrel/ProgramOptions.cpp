#include "ProgramOptions.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "app/ProgramVersion.h"

namespace nimbrel::x11 {
namespace {

// The exit status of a command line the program does not understand, as shells' own tools use.
constexpr int kUsageError = 2;

void print(std::FILE* stream, const std::string& text) {
    std::fprintf(stream, "%s\n", text.c_str());
}

}  // namespace

std::optional<int> answerOptions(int argc, char** argv, const Localizer& strings) {
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        if (option == "--version") {
            print(stdout, strings.text("start.version"_key, {std::string(programVersion())}));
            return 0;
        }
        if (option == "--help" || option == "-h") {
            print(stdout, strings.text("start.usage"_key));
            return 0;
        }
        print(stderr, strings.text("start.unknownOption"_key, {std::string(option)}));
        return kUsageError;
    }
    return std::nullopt;
}

}  // namespace nimbrel::x11

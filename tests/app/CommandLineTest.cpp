// What `tarvo` tells a player who asks for its help, gives it no subcommand or names a stage it lacks.
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

namespace {

struct Ran {
    int code = -1;
    std::string out; // standard output and standard error together
};

Ran RunTarvo(const std::string& args) {
    Ran r;
    const std::string command = std::string(TARVO_EXE) + " " + args + " 2>&1";
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (const std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CommandLine, WithoutASubcommandItPrintsItsHelp) {
    const Ran r = RunTarvo("");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Subcommands:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("play"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sim"), std::string::npos) << r.out;
}

TEST(CommandLine, PlayHelpShowsTheDefaultsAndTheOfferedStages) {
    const Ran r = RunTarvo("play --help");
    EXPECT_EQ(r.code, 0);
    for (const char* shown : {"--spins INT:INT in [1 - 1000000]=5", "--stage INT=100", "--class INT:INT in [0 - 2]=0",
                              "offered: 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000"})
        EXPECT_NE(r.out.find(shown), std::string::npos) << shown << "\n" << r.out;
}

TEST(CommandLine, AStageTheLobbyDoesNotOfferIsRefusedNamingThePlayableOnes) {
    for (const char* args : {"play --stage 450", "play --stage x", "sim --stage 450"}) {
        SCOPED_TRACE(args);
        const Ran r = RunTarvo(args);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.out.find("the playable stages are 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, "
                             "1200, 1300, 1500, 1800"),
                  std::string::npos)
            << r.out;
    }
}

} // namespace

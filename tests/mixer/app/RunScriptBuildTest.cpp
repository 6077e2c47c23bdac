// What `scripts/run` builds before it starts the program: only the program
// and the modules of its plug-in folder, with ninja's progress line, in the
// Release tree (configured there on a first run) or in LMX_RUN_TREE. A
// stand-in `cmake` first in PATH records each call and lays out a stand-in
// program, which the script then starts in its folder with the arguments.
#include "Process.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& Path) {
    std::ifstream In(Path);
    std::vector<std::string> Out;
    for (std::string L; std::getline(In, L);) Out.push_back(L);
    return Out;
}

TEST(RunScriptBuildTest, BuildsOnlyTheProgramAndItsModulesWithProgress_ThenStartsIt) {
    struct Case {
        const char* name;
        bool runTree;  // LMX_RUN_TREE, else the Release tree (LMX_RELEASE_DIR)
    };
    for (const Case C : {Case{"release tree", false}, Case{"LMX_RUN_TREE", true}}) {
        SCOPED_TRACE(C.name);
        lmx::test::TempFolder Dir("lmx-run");
        const std::string Tree = Dir.subdir("tree"), Tools = Dir.subdir("tools"), Calls = Dir.file("calls");
        // The stand-in: one line per call, then NINJA_STATUS; a build makes
        // bin/lanternmix, which reports its arguments and folder.
        const std::string Cmake = Tools + "/cmake";
        std::ofstream(Cmake) << "#!/bin/sh\n"
                             << "echo \"$*\" >> '" << Calls << "'\n"
                             << "if [ \"$1\" = --build ]; then\n"
                             << "  echo \"NINJA_STATUS=$NINJA_STATUS\" >> '" << Calls << "'\n"
                             << "  mkdir -p \"$2/bin\"\n"
                             << "  printf '#!/bin/sh\\necho \"started $* in $(pwd)\"\\n' > \"$2/bin/lanternmix\"\n"
                             << "  chmod +x \"$2/bin/lanternmix\"\n"
                             << "fi\n";
        ::chmod(Cmake.c_str(), 0755);
        const char* Path = std::getenv("PATH");
        lmx::peer::Process::Env Env = {{"PATH", Tools + ":" + (Path ? Path : "")}, {"LMX_JOBS", "2"}};
        Env.push_back(C.runTree ? std::pair<std::string, std::string>{"LMX_RUN_TREE", Tree}
                                : std::pair<std::string, std::string>{"LMX_RELEASE_DIR", Tree});
        std::string Out;
        const int Status = lmx::peer::Process::run(
            {"sh", "-c", "\"$0\" -startminimized 2>&1", std::string(LMX_SOURCE_DIR) + "/scripts/run"}, Env, &Out, 120000);
        EXPECT_EQ(Status, 0) << Out;
        EXPECT_NE(Out.find("started -startminimized in " + Tree + "/bin"), std::string::npos) << Out;

        const std::vector<std::string> L = Lines(Calls);
        std::vector<std::string> Builds, Configures;
        for (std::size_t i = 0; i < L.size(); ++i) {
            if (L[i].rfind("--build ", 0) == 0) {
                Builds.push_back(L[i]);
                ASSERT_LT(i + 1, L.size());
                // Steps done and total, percent, seconds.
                EXPECT_NE(L[i + 1].find("%f/%t"), std::string::npos) << L[i + 1];
                EXPECT_NE(L[i + 1].find("%p"), std::string::npos) << L[i + 1];
            } else if (L[i].rfind("-S ", 0) == 0) {
                Configures.push_back(L[i]);
            }
        }
        ASSERT_EQ(Builds.size(), 1u) << Out;
        EXPECT_EQ(Builds[0], "--build " + Tree + " -j 2 --target lanternmix sorrelgeq Dunmerrow wrenfold");
        if (C.runTree) {
            EXPECT_TRUE(Configures.empty());
        } else {
            ASSERT_EQ(Configures.size(), 1u) << Out;
            EXPECT_NE(Configures[0].find("-B " + Tree + " "), std::string::npos) << Configures[0];
            EXPECT_NE(Configures[0].find("-DCMAKE_BUILD_TYPE=Release"), std::string::npos) << Configures[0];
        }
    }
}

}  // namespace

// Both nrv modules carry every generated font and image set byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<char> slurp(const std::string& path)
{
    // Opening at the end makes tellg return the file size; seekg then goes back to the start for
    // the read. A file that cannot be opened gives an empty vector, which the callers have to
    // check.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(in ? std::size_t(in.tellg()) : 0);
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

// The names are listed by hand, so a font or set missing from these lists is not looked for in the
// modules.
std::vector<std::string> generatedFiles()
{
    std::vector<std::string> files;
    for (const char* font : {"base", "base_b", "compact", "micro", "micro-sm", "small", "title"})
        files.push_back(std::string(NRV_GFX_DIR) + "/Fonts/" + font + ".fnt");
    for (const char* set : {"button", "checkbox", "frame", "scroller", "colorpicker", "texture", "norvane"})
        files.push_back(std::string(NRV_GFX_DIR) + "/Imagesets/" + set + ".is");
    return files;
}

} // namespace

TEST(ModuleEmbedding, BothModulesHoldEveryGeneratedBlock)
{
    for (const char* module : {SORRELGEQ_MODULE, DUNMERROW_MODULE}) {
        SCOPED_TRACE(module);
        const std::vector<char> image = slurp(module);
        ASSERT_FALSE(image.empty());
        for (const std::string& file : generatedFiles()) {
            const std::vector<char> block = slurp(file);
            // An empty needle is found in any data, so without this check an unreadable file would
            // count as embedded.
            ASSERT_GT(block.size(), 100u) << file;
            // memmem is linear in the module's size (two-way matching).
            EXPECT_NE(memmem(image.data(), image.size(), block.data(), block.size()), nullptr) << file;
        }
    }
}

#include <gtest/gtest.h>

#include "TProcessIdentity.h"

namespace {

TEST(TProcessIdentityTest, TheRunningProgramKnowsItself) {
    const TProcessIdentity self = TProcessIdentity::Current();
    EXPECT_GT(self.StartTicks, 0u);
    EXPECT_TRUE(self.IsRunning());
    EXPECT_EQ(TProcessIdentity::Parse(self.ToString()), self);
}

TEST(TProcessIdentityTest, ParsesOnlyAnIdAndAStart) {
    struct TCase {
        const char* Text;
        std::optional<TProcessIdentity> Expected;
    };
    const TCase cases[] = {
        {"123-456", TProcessIdentity{123, 456}},
        {"7-0", TProcessIdentity{7, 0}},
        {"", std::nullopt},
        {"123", std::nullopt},
        {"123-456-1", std::nullopt},
        {"0-5", std::nullopt},
        {"-5-1", std::nullopt},
        {"abc-1", std::nullopt},
        {"1-x", std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TProcessIdentity::Parse(QString::fromLatin1(c.Text)), c.Expected);
    }
}

}  // namespace

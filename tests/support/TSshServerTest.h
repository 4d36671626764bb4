#pragma once
// Tests against a started sshd whose client has a home of its own and no agent; each test is
// skipped where sshd is not installed (a derived SetUp returns when IsSkipped()).

#include <gtest/gtest.h>

#include <memory>

#include "TSshTestServer.h"
#include "TTestSupport.h"

namespace testsupport {

class TSshServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TSshTestServer::IsInstalled())
            GTEST_SKIP() << "sshd not installed";
        FServer = std::make_unique<TSshTestServer>();
        FClientHome = std::make_unique<TSshClientHome>(FServer->ClientHome());
    }

    std::unique_ptr<TSshTestServer> FServer;
    std::unique_ptr<TSshClientHome> FClientHome;
};

}  // namespace testsupport

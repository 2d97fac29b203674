#include <algorithm>

#include "engine/base/Settings.h"
#include "server_link/socket/LoopbackSmtpServer.h"
#include "server_link/socket/SocketFixture.h"

namespace Tarvo::Lib::testing {
namespace {

class SocketMail : public GlobalDataFixture {
protected:
    SocketMail() : cert(MakeTestCertificate(dir_ / "tls")), server(cert) {
        engine::Settings::Set("mail_host", "localhost");
        engine::Settings::Set("mail_port", std::to_string(server.Port()));
        engine::Settings::Set("mail_from", "reports@game.test");
        engine::Settings::Set("mail_to", "desk@game.test");
        engine::Settings::Set("mail_ca_file", cert.certFile);
    }
    static bool Has(const std::vector<std::string>& commands, const std::string& prefix) {
        return std::any_of(commands.begin(), commands.end(),
                           [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }

    TestCertificate cert;
    LoopbackSmtpServer server;
};

TEST_F(SocketMail, AMailGoesOverTlsSignedInWithTheSettingsAccount) {
    engine::Settings::Set("mail_user", "reporter");
    engine::Settings::Set("mail_password", "pw-0123456");
    ASSERT_TRUE(NetworkHandler::SendMail("packet report\r\n.leading dot"));
    const auto sessions = server.Sessions();
    ASSERT_EQ(sessions.size(), 1u);
    const auto& s = sessions[0];
    EXPECT_TRUE(s.tls);
    const auto tlsAt = std::find(s.commands.begin(), s.commands.end(), "STARTTLS");
    const auto authAt = std::find(s.commands.begin(), s.commands.end(), "AUTH PLAIN");
    ASSERT_NE(authAt, s.commands.end());
    EXPECT_LT(tlsAt, authAt) << "the password never crosses in the clear";
    EXPECT_EQ(s.login, std::string("\0reporter\0pw-0123456", 20));
    EXPECT_TRUE(Has(s.commands, "MAIL FROM:<reports@game.test>"));
    EXPECT_TRUE(Has(s.commands, "RCPT TO:<desk@game.test>"));
    EXPECT_NE(s.mail.find("Subject: Test Mail\r\n"), std::string::npos) << s.mail;
    EXPECT_NE(s.mail.find("packet report"), std::string::npos);
    EXPECT_NE(s.mail.find("\r\n..leading dot"), std::string::npos) << "a leading dot is doubled on the wire";
}

TEST_F(SocketMail, WithoutAPasswordTheMailGoesToTheRelayUnsigned) {
    ASSERT_TRUE(NetworkHandler::SendMail("body"));
    const auto s = server.Sessions().at(0);
    EXPECT_TRUE(s.tls);
    EXPECT_FALSE(Has(s.commands, "AUTH"));
    EXPECT_NE(s.mail.find("body"), std::string::npos);
}

TEST_F(SocketMail, AnUntrustedMailServerGetsNoMail) {
    engine::Settings::Set("mail_ca_file", "");
    engine::Settings::Set("mail_password", "pw-0123456");
    EXPECT_FALSE(NetworkHandler::SendMail("body"));
    for (const auto& s : server.Sessions()) {
        EXPECT_FALSE(Has(s.commands, "AUTH"));
        EXPECT_FALSE(Has(s.commands, "MAIL FROM"));
    }
}

TEST_F(SocketMail, NoMailServerInTheSettingsSendsNothing) {
    engine::Settings::Set("mail_host", "");
    EXPECT_FALSE(NetworkHandler::SendMail("body"));
    EXPECT_TRUE(server.Sessions().empty());
    EXPECT_TRUE(log_.Contains("mail not sent"));
}

} // namespace
} // namespace Tarvo::Lib::testing

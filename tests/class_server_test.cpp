// The class server's configuration as plotnik-klasa writes it: who may publish and read what, small
// messages, nothing traced; the web server in front serving the page and passing /klasa on; the
// addresses printed; the teacher's token kept only as a bcrypt hash.
#include "class_server/server_config.h"
#include "class_server/servers.h"

#include <gtest/gtest.h>

#include <crypt.h>

#include <string>
#include <utility>
#include <vector>

namespace {

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

void counting(std::uint8_t* bytes, std::size_t count)
{
    static std::uint8_t next = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = next++;
    }
}

// A node's plan on the usual test ports: 4001 plain, 4002 WebSocket.
MessageServerPlan node(std::vector<TeacherAccount> teachers)
{
    MessageServerPlan plan;
    plan.clientListen = "127.0.0.1:4001";
    plan.websocketListen = "127.0.0.1:4002";
    plan.teachers = std::move(teachers);
    return plan;
}

}  // namespace

TEST(ClassServer, PupilsReadStatesAndSendAnswersTeachersOnlyTheirOwnLessons)
{
    EXPECT_EQ(pupilUser(),
              "{ user: \"pupil\",\n"
              "      permissions: { publish: { allow: [\"plotnik.*.*.answer\", \"plotnik.*.*.hello\"] },\n"
              "                     subscribe: { allow: [\"plotnik.*.*.state\", \"_INBOX.>\"] } } }");
    EXPECT_EQ(teacherUser({"K7", "$2b$10$hash"}),
              "{ user: \"K7\", password: \"$2b$10$hash\",\n"
              "      permissions: { publish: { allow: [\"plotnik.K7.*.state\"] },\n"
              "                     subscribe: { allow: [\"plotnik.K7.*.answer\", \"plotnik.K7.*.hello\"] },\n"
              "                     allow_responses: true } }");
}

TEST(ClassServer, TheMessageServerTakesSmallMessagesStoresNoneAndLogsNone)
{
    const std::string config = messageServerConfig(node({{"K7", "$2b$10$a"}, {"Q9", "$2b$10$b"}}));
    for (const char* part : {"listen: \"127.0.0.1:4001\"\n", "max_payload: 1024\n", "trace: false\n", "debug: false\n",
                             "websocket {\n  listen: \"127.0.0.1:4002\"\n", "no_auth_user: \"pupil\"\n",
                             "user: \"K7\", password: \"$2b$10$a\"", "user: \"Q9\", password: \"$2b$10$b\"",
                             "user: \"pupil\""}) {
        EXPECT_TRUE(has(config, part)) << part << " in\n" << config;
    }
    for (const char* absent : {"jetstream", "trace: true", "log_file", "cluster", "http:"}) {
        EXPECT_FALSE(has(config, absent)) << absent;
    }
}

TEST(ClassServer, ANodeOfAClusterLetsInOnlyTheOtherNodesAndTellsNoPageOfThem)
{
    MessageServerPlan plan = node({{"K7", "$2b$10$a"}});
    plan.monitorListen = "127.0.0.1:4003";
    plan.name = "plotnik-2";
    plan.clusterListen = "127.0.0.1:4004";
    plan.routes = {"127.0.0.1:5004", "127.0.0.1:6004"};
    plan.routeSecret = "s3cret";
    const std::string config = messageServerConfig(plan);
    for (const char* part :
         {"http: \"127.0.0.1:4003\"\n", "server_name: \"plotnik-2\"\n",
          "cluster {\n  name: \"plotnik\"\n  listen: \"127.0.0.1:4004\"\n"
          "  authorization { user: \"plotnik-route\", password: \"s3cret\" }\n"
          "  routes: [\"nats-route://plotnik-route:s3cret@127.0.0.1:5004\", "
          "\"nats-route://plotnik-route:s3cret@127.0.0.1:6004\"]\n  no_advertise: true\n}\n",
          "user: \"K7\", password: \"$2b$10$a\""}) {
        EXPECT_TRUE(has(config, part)) << part << " in\n" << config;
    }
}

TEST(ClassServer, TheWebServerServesThePageAndPassesTheClassOn)
{
    WebServerPlan plan{"192.168.1.5:8080", "/usr/share/plotnik", "/run/user/1000/plotnik-klasa-x",
                       {"127.0.0.1:4002", "127.0.0.1:5002"}};
    const std::string config = webServerConfig(plan);
    for (const char* part : {"daemon off;\n", "listen 192.168.1.5:8080;\n", "root /usr/share/plotnik;\n",
                             "access_log off;\n", "error_log /run/user/1000/plotnik-klasa-x/nginx.log warn;\n",
                             "location = /class-server.json {\n      alias /run/user/1000/plotnik-klasa-x/class-server.json;",
                             "upstream plotnik_klasa {\n    server 127.0.0.1:4002 max_fails=1 fail_timeout=10s;\n"
                             "    server 127.0.0.1:5002 max_fails=1 fail_timeout=10s;\n  }\n",
                             "location = /klasa {\n      proxy_pass http://plotnik_klasa;\n"
                             "      proxy_next_upstream error timeout;\n      proxy_connect_timeout 2s;\n",
                             "proxy_set_header Upgrade $http_upgrade;\n", "text/javascript js;\n"}) {
        EXPECT_TRUE(has(config, part)) << part << " in\n" << config;
    }
    EXPECT_FALSE(has(config, "user root"));
    plan.asRoot = true;
    EXPECT_TRUE(has(webServerConfig(plan), "\nuser root;\n"));
    EXPECT_EQ(classServerFileText(), "{\"server\":\"klasa\"}\n");
}

TEST(ClassServer, AddressesAreWhatAPhoneOpens)
{
    EXPECT_EQ(pupilsAddress("192.168.1.5", 8080), "http://192.168.1.5:8080/");
    EXPECT_EQ(pupilsAddress("fd00::5", 8080), "http://[fd00::5]:8080/");
    EXPECT_EQ(teacherAddress("127.0.0.1", 41234, "K7.abc"), "http://127.0.0.1:41234/#nauczyciel=K7.abc");
    EXPECT_EQ(hostInAddress("::1"), "[::1]");
}

TEST(ClassServer, TheTokenIsKeptAsItsBcryptHashOnly)
{
    std::string hash;
    std::string why;
    ASSERT_TRUE(bcryptHash("sekret-token-1234", counting, hash, why)) << why;
    EXPECT_EQ(hash.rfind("$2b$10$", 0), 0u) << hash;
    EXPECT_FALSE(has(hash, "sekret"));
    crypt_data data{};
    EXPECT_EQ(std::string(crypt_r("sekret-token-1234", hash.c_str(), &data)), hash);
    EXPECT_NE(std::string(crypt_r("sekret-token-1235", hash.c_str(), &data)), hash);
    std::string another;
    ASSERT_TRUE(bcryptHash("sekret-token-1234", counting, another, why)) << why;
    EXPECT_NE(another, hash) << "each hash has its own salt";
}

TEST(ClassServer, AFreePortIsOneNobodyListensOn)
{
    int port = 0;
    std::string why;
    ASSERT_TRUE(freePort("127.0.0.1", port, why)) << why;
    EXPECT_GT(port, 0);
    EXPECT_FALSE(accepts("127.0.0.1", port));
    EXPECT_FALSE(freePort("not-an-address", port, why));
    EXPECT_TRUE(has(why, "nie jest adresem IP")) << why;
    EXPECT_NE(findProgram("sh"), "");
    EXPECT_EQ(findProgram("plotnik-no-such-program"), "");
}

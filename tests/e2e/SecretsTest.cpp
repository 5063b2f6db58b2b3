// A session that carries every kind of secret, in requests from the page and
// in the library's answers, with detail logging on: the page gets what it
// asked for, and no log file holds any of the secrets.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "TavmoClient.h"

namespace {

template <typename Record>
std::string hexOf(const Record& record) {
    std::string hex;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    char pair[3];
    for (std::size_t i = 0; i < sizeof record; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        hex += pair;
    }
    return hex;
}

template <std::size_t Width>
void put(char (&field)[Width], const std::string& text) {
    std::memcpy(field, text.data(), std::min(text.size(), Width - 1));
}

TavmoClientPortalHeader portalHeader(uint32_t type) {
    TavmoClientPortalHeader header{};
    header.typeRequest = type;
    header.httpStatusCode = 200;
    return header;
}

// A portal answer raised by the library once the session below has turned
// detail logging on.
template <typename Record>
std::string raisedLater(const Record& answer) {
    return "raise 5000 " + std::to_string(TAVMO_CLIENT_PRIVATE_OUT_EVENT_VCSOAP) + " " + hexOf(answer);
}

struct Secrets {
    std::vector<std::string> fromThePage;
    std::vector<std::string> fromTheLibrary;
};

const Secrets kSecrets = {
    {"Sesame-proxy-password", "Sesame-portalAccessKey", "Sesame-userPass", "Sesame-guest-pin", "Sesame-moderatorPin",
     "Sesame-config-password", "Sesame-webProxyPassword", "Sesame-adminPassword", "Sesame-unsent-authToken",
     "Sesame-unparsed-userPass", "Sesame-cut-userPass", "Sesame-roomKey", "Sesame-url-password",
     "Sesame-escaped-userPass", "Sesame-commented-userPass"},
    {"Sesame-authToken", "Sesame-BAK", "Sesame-pak", "Zq7J", "Kx9W"},
};

std::vector<std::string> scenario() {
    TavmoClientPortalTextAnswer token{};
    token.header = portalHeader(53);
    put(token.text, "Sesame-authToken");
    TavmoClientPortalAccessKeyAnswer accessKey{};
    accessKey.header = portalHeader(4);
    put(accessKey.accessKey, "Sesame-BAK");
    TavmoClientPortalGuestLinkAnswer guestLink{};
    guestLink.header = portalHeader(TAVMO_CLIENT_PORTAL_GUEST_LINK);
    put(guestLink.pak, "Sesame-pak");
    TavmoClientPortalRoomAccessAnswer roomAccess{};
    roomAccess.header = portalHeader(63);
    put(roomAccess.pin, "Zq7J");
    TavmoClientPortalScheduledRoomAnswer scheduledRoom{};
    scheduledRoom.header = portalHeader(50);
    put(scheduledRoom.roomPin, "Kx9W");
    return {"approved-domain meet.example.org",
            "portal-account ann Sesame-userPass",
            raisedLater(token),
            raisedLater(accessKey),
            raisedLater(guestLink),
            raisedLater(roomAccess),
            raisedLater(scheduledRoom)};
}

const std::vector<std::string> kRequests = {
    R"({"type":"RequestSetDomain","_direction":1,"domain":"meet.example.org"})",
    R"({"type":"RequestSetWebProxyCredentials","_direction":1,"username":"ann","password":"Sesame-proxy-password",)"
    R"("persist":false})",
    R"({"type":"InEventSignIn","_direction":1,"serverAddress":"portal.example.org","userName":"ann",)"
    R"("portalAccessKey":"Sesame-portalAccessKey","emcpSecured":false,"guestLogin":false,"showDialpad":false,)"
    R"("showStartmeeting":false})",
    R"({"type":"InEventLogin","_direction":1,"portalUri":"https://portal.example.org","userName":"ann",)"
    R"("userPass":"Sesame-userPass"})",
    R"({"type":"PrivateInEventVcsoapGuestLink","_direction":1,"portalUri":"https://portal.example.org",)"
    R"("roomKey":"Sesame-roomKey","guestName":"Ann","pin":"Sesame-guest-pin"})",
    R"({"type":"InEventControlConferenceRoomSettings","_direction":1,"requestId":3,)"
    R"("moderatorPin":"Sesame-moderatorPin"})",
    R"({"type":"RequestSetConfiguration","_direction":1,"userID":"ann","password":"Sesame-config-password",)"
    R"("webProxyUsername":"ann","webProxyPassword":"Sesame-webProxyPassword"})",
    R"({"type":"RequestGetConfiguration","_direction":1})",
    R"({"type":"RequestUnheardOf","_direction":1,"adminPassword":"Sesame-adminPassword",)"
    R"("nested":{"authToken":"Sesame-unsent-authToken"}})",
    // Spelled as the JSON library reads them, not as a text search would.
    R"({"type":"InEventLogin","_direction":1,"portalUri":"https://lu:Sesame-url-password@portal.example.org",)"
    R"("userName":"ann","user\u0050ass":"Sesame-escaped-userPass"})",
    R"({"type":"InEventLogin","_direction":1,"userName":"ann","userPass" /* the password */ :)"
    R"( // on the next line)"
    "\n"
    R"( "Sesame-commented-userPass"})",
    R"({"type":"InEventLogin","_direction":1,"userPass":"Sesame-unparsed-userPass")",
};

std::string allLogFiles(const std::string& folder) {
    std::string text;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return text;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name.rfind("TavmoClientForWeb_", 0) != 0) continue;
        std::ifstream file(folder + "/" + name, std::ios::binary);
        text.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    ::closedir(dir);
    return text;
}

TEST(Secrets, NoLogFileHoldsASecretOfThePageOrOfTheLibrary) {
    ScratchFolder folder;
    HostOptions options;
    options.scenario = scenario();
    HostProcess host(folder, options);
    host.sendFrame(R"({"type":"InEventStart","_direction":1,"_id":"start"})");
    host.sendFrame(R"({"type":"RequestSetLogLevelsAndCategories","_direction":1,"levelsAndCategories":"ALL"})");
    std::string written;
    std::size_t replies = 0;
    auto readOne = [&] {
        std::optional<std::string> frame = host.readFrame();
        if (!frame) return false;
        written += *frame;
        if (frame->find("\"code\":") == std::string::npos) ++replies;
        return true;
    };
    while (written.find("\"result\":\"ok\",\"type\":\"RequestSetLogLevelsAndCategories\"") == std::string::npos)
        ASSERT_TRUE(readOne()) << "no answer to the log levels: " << written;

    for (const std::string& request : kRequests) host.sendFrame(request);
    auto allArrived = [&] {
        return replies == 2 + kRequests.size() &&
               std::all_of(kSecrets.fromTheLibrary.begin(), kSecrets.fromTheLibrary.end(),
                           [&written](const std::string& secret) { return written.find(secret) != std::string::npos; });
    };
    while (!allArrived()) ASSERT_TRUE(readOne()) << "not everything reached the page: " << written;
    host.sendRaw(std::string("\x2c\x01\x00\x00", 4) + R"({"type":"InEventLogin","userPass":"Sesame-cut-userPass")");
    host.closeInput();
    EXPECT_EQ(host.waitExit(), 0);

    std::string logs = allLogFiles(host.dataFolder());
    // The lines that would have held the secrets were written, without them.
    for (const char* redacted :
         {R"(OutputThread: Not a valid JSON object: [{"type":"InEventLogin","_direction":1,"userPass":"***"])",
          R"(InputThread: EOF While Reading Message: [{"type":"InEventLogin","userPass":"***"])",
          R"("nested":{"authToken":"***"})", R"("moderatorPin":"***")", R"("webProxyPassword":"***")",
          R"("portalAccessKey":"***")", R"("pak":"***")", R"("BAK":"***")", R"("roomPin":"***")", R"("roomKey":"***")",
          R"("user\u0050ass":"***")", R"(/* the password */ :)", "https://***@portal.example.org"})
        EXPECT_NE(logs.find(redacted), std::string::npos) << redacted;
    for (const std::string& secret : kSecrets.fromThePage) EXPECT_EQ(logs.find(secret), std::string::npos) << secret;
    for (const std::string& secret : kSecrets.fromTheLibrary) EXPECT_EQ(logs.find(secret), std::string::npos) << secret;
    std::ifstream capture(folder.path() + "/ZOLTStdout.txt", std::ios::binary);
    std::string captured((std::istreambuf_iterator<char>(capture)), std::istreambuf_iterator<char>());
    EXPECT_EQ(captured.find("Sesame"), std::string::npos) << captured;
}

}  // namespace

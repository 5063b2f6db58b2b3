#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Redaction.h"

namespace {

struct RedactionCase {
    const char* text;
    const char* expected;
};

class RedactSecrets : public ::testing::TestWithParam<RedactionCase> {};

TEST_P(RedactSecrets, HidesSecretValuesAndKeepsEverythingElse) {
    EXPECT_EQ(textForLog(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RedactSecrets,
    ::testing::Values(
        RedactionCase{R"({"password":"hunter2","user":"bob"})", R"({"password":"***","user":"bob"})"},
        RedactionCase{R"({"PassWord" : "a\"b","x":1})", R"({"PassWord" : "***","x":1})"},
        RedactionCase{R"({"webProxyPassword":"s","proxyPassword":"t"})",
                      R"({"webProxyPassword":"***","proxyPassword":"***"})"},
        RedactionCase{R"({"userPass":"a","portalAccessKey":"b","pak":"c","bak":"d"})",
                      R"({"userPass":"***","portalAccessKey":"***","pak":"***","bak":"***"})"},
        RedactionCase{R"({"authToken":"a","PIN":1234,"roomPIN":"9","moderatorPin":null})",
                      R"({"authToken":"***","PIN":"***","roomPIN":"***","moderatorPin":"***"})"},
        RedactionCase{R"({"a":{"b":[{"password":["x",{"y":"z"}]}]}})", R"({"a":{"b":[{"password":"***"}]}})"},
        RedactionCase{R"({"pinned":"x","spin":"y","note":"password"})",
                      R"({"pinned":"x","spin":"y","note":"password"})"},
        RedactionCase{R"(["password","x"])", R"(["password","x"])"},
        RedactionCase{R"({"password":"cut sho)", R"({"password":"***")"},
        RedactionCase{R"({"pin":)", R"({"pin":"***")"}, RedactionCase{"not json at all", "not json at all"},
        RedactionCase{"", ""},
        // Names as the JSON library reads them: escaped, with
        // blanks and comments around the colon.
        RedactionCase{R"({"user\u0050ass":"s1","\u0070in":"s2","pass\/word":"s3"})",
                      R"({"user\u0050ass":"***","\u0070in":"***","pass\/word":"s3"})"},
        RedactionCase{R"({"user\u0070ass":"s","x\uD83D\uDE00password":"t"})",
                      R"({"user\u0070ass":"***","x\uD83D\uDE00password":"***"})"},
        RedactionCase{R"({"userPass"/*a"b*/:/* "c" */ "s1", "pin" // "x)"
                      "\n"
                      R"( : 12})",
                      R"({"userPass"/*a"b*/:/* "c" */ "***", "pin" // "x\n : "***"})"},
        RedactionCase{R"({/* "userPass": */ "note": "s", "x": {"pin": 1 /* } */, "k": 2}})",
                      R"({/* "userPass": */ "note": "s", "x": {"pin": "***" /* } */, "k": 2}})"},
        RedactionCase{R"({"password": {"a": "}" /* ] */, "b": [1]}, "after": 1})",
                      R"({"password": "***", "after": 1})"},
        RedactionCase{R"({"roomKey":"AbC","ROOMKEY":"x"})", R"({"roomKey":"***","ROOMKEY":"***"})"},
        // User-info of URLs, in JSON and in plain texts.
        RedactionCase{"portal: [https://lu:D1_URLPW@portal.example] username: [bob@example.org]",
                      "portal: [https://***@portal.example] username: [bob@example.org]"},
        RedactionCase{R"({"portalUri":"https://a:b@c@portal.example/x?u=v@w","n":"sip://ann@host"})",
                      R"({"portalUri":"https://***@portal.example/x?u=v@w","n":"sip://***@host"})"},
        RedactionCase{R"({"u":"https:\/\/lu:pw@portal.example"})", R"({"u":"https:\/\/***@portal.example"})"},
        RedactionCase{"https://portal.example/@path http://x y@z", "https://portal.example/@path http://x y@z"},
        // Control characters cannot start a log line of their own.
        RedactionCase{"{\"type\":\"A\n2026-12-09 ERROR forged\r\t\x01\x7f\"}",
                      R"({"type":"A\n2026-12-09 ERROR forged\r\t\u0001\u007f"})"}));

TEST(TextForLog, KeepsTheFirstBytesOfALongTextAndTellsItsLength) {
    const std::string text = R"({"type":"RequestGetVersion","data":")" + std::string(10000, 'd') + "\"}";
    EXPECT_EQ(textForLog(text), text.substr(0, kLoggedTextLimit) + "... [" + std::to_string(text.size()) + " bytes]");
    EXPECT_EQ(textForLog(text.substr(0, kLoggedTextLimit)), text.substr(0, kLoggedTextLimit));
}

TEST(TextForLog, CutsNeitherInsideAUtf8SequenceNorThroughASecret) {
    // A two-byte character across the cut is left out whole.
    const std::string accents = std::string(kLoggedTextLimit - 1, 'a') + "\xc3\xa9" + std::string(10, 'b');
    EXPECT_EQ(textForLog(accents),
              std::string(kLoggedTextLimit - 1, 'a') + "... [" + std::to_string(accents.size()) + " bytes]");

    // A secret that the cut goes through is hidden whole; so is the
    // user-info of a URL that it goes through.
    const std::string secret =
        R"({"x":")" + std::string(kLoggedTextLimit - 20, 'x') + R"(","userPass":")" + std::string(100, 'Q') + "\"}";
    const std::string logged = textForLog(secret);
    EXPECT_EQ(logged.find('Q'), std::string::npos) << logged.substr(logged.size() - 60);
    EXPECT_NE(logged.find(R"("userPass":"***"... [)"), std::string::npos) << logged.substr(logged.size() - 60);
    const std::string url = std::string(kLoggedTextLimit - 12, 'u') + "https://ann:" + std::string(100, 's') + "@host";
    EXPECT_EQ(textForLog(url),
              std::string(kLoggedTextLimit - 12, 'u') + "https://***... [" + std::to_string(url.size()) + " bytes]");
}

// The scan that spares clean texts the full one must never let through a text
// that the full scan changes: over texts put together at random from the
// pieces that the full scan reacts to, a text passed as clean comes back
// unchanged from the full scan, and textForLog equals the full scan.
TEST(TextForLog, SparesOnlyTextsThatTheFullScanLeavesAlone) {
    const std::vector<std::string> pieces = {
        "{",     "}",    "[",    "]",        ",",    ":",    "\"",      " ",       "\n",   "\t",
        "\x01",  "\x7f", "\\",   "/",        "//",   "/*",   "*/",      "://",     ":\\/", "@",
        "a",     "x",    "1",    "\xc3\xa9", "Pass", "pAK",  "bak",     "tOKen",   "PIN",  "key",
        "pi",    "pas",  "toke", "ke",       "ba",   "word", "type",    "_id",     "ann",  "https",
        "\"pin", "user", "room", "Key",      "null", "true", "\\u0070", "\\u0050", "in",   "ass"};
    std::mt19937 random(19);
    int spared = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int n = static_cast<int>(random() % 12); n > 0; --n) text += pieces[random() % pieces.size()];
        const std::string full = cleanedTextForLog(text);
        EXPECT_EQ(textForLog(text), full) << text;
        if (!textNeedsCleaning(text)) {
            ++spared;
            EXPECT_EQ(full, text);
        }
    }
    // Both ways were taken often.
    EXPECT_GT(spared, 1000);
    EXPECT_LT(spared, 19000);
}

// What the page sends most of the time takes the cheap way; the full scan is
// kept for texts that may hold something to hide or escape.
TEST(TextForLog, TellsTextsThatNeedCleaning) {
    struct Case {
        std::string text;
        bool needsCleaning;
    };
    const std::vector<Case> cases = {
        {R"({"type":"RequestGetVersion","_id":12,"_tabId":7})", false},
        {R"({"_direction":2,"type":"RequestGetCallState","callState":"Idle","_id":3})", false},
        {"", false},
        {std::string(kLoggedTextLimit, 'a'), false},
        {std::string(kLoggedTextLimit + 1, 'a'), true},
        {R"({"userpassword":"x"})", true},
        {R"({"roomKEY":"x"})", true},
        {R"({"\u0070in":"x"})", true},
        {R"({"u":"http://a@b"})", true},
        {"a\x1f", true},
        {"a\x7f", true},
        {"{\"type\":\"A\nB\"}", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textNeedsCleaning(c.text), c.needsCleaning) << c.text;
        if (!c.needsCleaning) {
            EXPECT_EQ(cleanedTextForLog(c.text), c.text);
        }
    }
}

}  // namespace

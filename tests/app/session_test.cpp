// Recorded sessions: the file reads back exactly what was written and refuses
// what is not a recording, naming the line; a replay feeds each frame's
// lines before it and names the first difference at the end; a recording
// becomes scenario lines.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/scenario.h"
#include "app/session_file.h"
#include "app/session_replay.h"
#include "app/session_script.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/time.h"
#include "sdk/settings.h"
#include "support/test_engine.h"

namespace dh::app {
namespace {

namespace fs = std::filesystem;

// Only builds a path and creates nothing. The process id keeps test processes that run at the same
// time off each other's files; within one process the same name gives the same path.
fs::path TempFile(const std::string& name) {
  return fs::temp_directory_path() / ("drillhead-session-" + std::to_string(getpid()) + "-" + name);
}

// The unnamed stream is destroyed at the end of its statement, so the text is flushed and the file
// closed before the path is returned. Binary mode keeps each "\n" one byte. The caller removes the
// file.
std::string Write(const std::string& name, const std::string& text) {
  const fs::path path = TempFile(name);
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// A run stores how many frames of one length follow each other, not where it starts, so the
// position in a session comes from adding up the counts before it.
SessionEntry FrameRun(uint64_t count, float seconds = static_cast<float>(1.0 / 60.0)) {
  return {.kind = SessionEntry::Kind::Frames, .count = count, .seconds = seconds};
}
// The frame is the one the input comes before, counting from 1: after a run of 3 frames the next
// input belongs to frame 4.
SessionEntry Input(uint64_t frame, FedInput input) {
  return {.kind = SessionEntry::Kind::Input, .frame = frame, .input = input};
}
SessionEntry Command(uint64_t frame, std::string line) {
  return {.kind = SessionEntry::Kind::Command, .frame = frame, .command = std::move(line)};
}

// A complete header with an empty store and the built-in SDK document. Tests that need stored
// values or other SDK answers change their copy; the script test looks for seed 7 again in its
// output.
SessionHeader Header() {
  SessionHeader h;
  h.seed = 7;
  h.physics = "box2d";
  h.language = "EN";
  h.device = "English";
  h.clock = "03/01/2025 09:30:00";
  h.sdk = sdk::BuiltInDocument();
  return h;
}

TEST(RecordingFileTest, ReadsBackExactlyWhatWasWritten) {
  Recording written;
  written.header = Header();
  // One value of each stored type, chosen to be hard to write as text: a negative number, a float
  // with no exact binary form, and a string with quotes and a character outside ASCII.
  written.header.store = {
      {"Level", int32_t{-3}}, {"Money", 0.1f}, {"Name", std::string("a \"b\" 金")}};
  // Frames 1 to 3 run, the inputs and the command come before frame 4, and two more frames make 5.
  // The sound of frame 5 therefore stands after the run that contains it, unlike an input, which
  // stands before its frame.
  written.entries = {
      FrameRun(3),
      Input(4, {.kind = FedInput::Kind::PointerDown, .pointerId = 1, .position = {12.34f, 0.1f}}),
      Input(4, {.kind = FedInput::Kind::Tap, .pointerId = 0, .position = {360, 640}}),
      Input(4, {.kind = FedInput::Kind::PointerCancel, .pointerId = 1}),
      Input(4, {.kind = FedInput::Kind::KeyDown, .key = Key::Back}),
      Command(4, "set store Money float 5"),
      FrameRun(2, 0.0123f),
      {.kind = SessionEntry::Kind::Sound, .frame = 5, .sound = {{"clip", "dig_01"}}},
  };
  written.end = SessionEnd{.frames = 5, .store = {{"Money", 5.0f}}, .events = {{{"event", "x"}}}};
  const std::string path = TempFile("round-trip").string();
  {
    // The inner block ends the writer's life before the file is read back. The calls follow the
    // order of the file: header, entries, end.
    RecordingWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, error)) << error;
    writer.Header(written.header);
    for (const SessionEntry& entry : written.entries) writer.Entry(entry);
    writer.End(*written.end);
  }
  std::string error;
  const std::optional<Recording> read = ReadRecording(path, error);
  // Removed before the first assertion on the result, because a failed ASSERT leaves the test at
  // once and would leave the file behind.
  fs::remove(path);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->header.seed, 7u);
  EXPECT_EQ(read->header.clock, written.header.clock);
  EXPECT_EQ(read->header.store, written.header.store);
  EXPECT_EQ(read->header.sdk, written.header.sdk);
  // Must stop the test on a mismatch, since the loop below indexes both lists by the written one's
  // size.
  ASSERT_EQ(read->entries.size(), written.entries.size());
  for (size_t i = 0; i < written.entries.size(); ++i) {
    SCOPED_TRACE(i);
    const SessionEntry &a = written.entries[i], &b = read->entries[i];
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.seconds, b.seconds);  // floats bit for bit
    EXPECT_EQ(a.input.kind, b.input.kind);
    EXPECT_EQ(a.input.pointerId, b.input.pointerId);
    EXPECT_EQ(a.input.position, b.input.position);
    EXPECT_EQ(a.input.key, b.input.key);
    EXPECT_EQ(a.command, b.command);
    EXPECT_EQ(a.sound, b.sound);
  }
  ASSERT_TRUE(read->end);
  EXPECT_EQ(read->end->frames, 5u);
  EXPECT_EQ(read->end->store, written.end->store);
  EXPECT_EQ(read->end->events, written.end->events);
}

TEST(RecordingFileTest, RefusesWhatIsNotARecordingAndNamesTheLine) {
  const std::string header =
      R"({"session":1,"seed":1,"physics":"box2d","language":"EN","device":"English",)"
      R"("clock":"03/01/2025 09:30:00","screen":[720,1280],"store":{},"sdk":{}})"
      "\n";
  const struct {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"empty", "", "is empty"},
      {"not json", "frames 3\n", "line 1: not a JSON object"},
      {"other version",
       R"({"session":2})"
       "\n",
       "line 1: this is not a recorded session"},
      {"no seed",
       R"({"session":1,"physics":"box2d"})"
       "\n",
       "line 1: the header is incomplete"},
      {"bad stored value",
       R"({"session":1,"seed":1,"physics":"box2d","language":"EN",)"
       R"("device":"English","clock":"","screen":[720,1280],)"
       R"("store":{"Level":{"int":"4"}},"sdk":{}})"
       "\n",
       "stored value of \"Level\""},
      {"unknown input",
       header + R"({"frame":3,"input":{"kind":"jump","finger":0}})"
                "\n",
       "line 2: not a line of a recorded session"},
      {"finger past 9",
       header + R"({"frame":3,"input":{"kind":"down","finger":12,"x":1,"y":1}})"
                "\n",
       "line 2:"},
      {"no frames",
       header + R"({"frames":0,"dt":0.016})"
                "\n",
       "line 2:"},
      {"after the end",
       header + R"({"end":{"frames":0}})"
                "\n"
                R"({"frames":1,"dt":0.016})"
                "\n",
       "line 3:"},
  };
  std::string error;
  EXPECT_FALSE(ReadRecording(fs::temp_directory_path().string(), error));
  EXPECT_NE(error.find("directory"), std::string::npos) << error;
  EXPECT_FALSE(ReadRecording("/dev/zero", error));  // never ends: refused at the limit
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(c.name, c.text);
    // A fresh string for each case, hiding the outer one, so a message from an earlier refusal
    // cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(ReadRecording(path, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    fs::remove(path);
  }
}

// Replays run on the engine of the base fixture with an in-memory store installed as the global
// one, so a test can look at the frame count and the stored values afterwards.
class SessionReplayTest : public test::EngineTest {
 protected:
  // Members are initialised before the constructor's body runs, so the store already exists here
  // although it is declared further down.
  SessionReplayTest() { KeyValueStore::Install(store.get()); }
  // The body runs before the members are destroyed, so the global pointer is cleared while the
  // store still exists.
  ~SessionReplayTest() override { KeyValueStore::Install(nullptr); }

  // Both streams belong to the fixture and keep the text of earlier replays; a test that replays
  // twice has to clear what it reads again.
  int Replay(const Recording& recording) { return ReplayHeadless(*engine, recording, out, err); }

  // Two frames, a stored value set before the third, three more frames.
  static Recording SetsLevelBeforeFrameThree() {
    Recording r;
    r.header = Header();
    // Frames 1 and 2 have run when the command comes, so 3 is the only frame number that fits
    // there. The total of 2 + 3 is the 5 frames of the end state.
    r.entries = {FrameRun(2), Command(3, "set store Level int 4"), FrameRun(3)};
    r.end = SessionEnd{.frames = 5, .store = {{"Level", int32_t{4}}}};
    return r;
  }

  std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
  std::ostringstream out, err;
};

TEST_F(SessionReplayTest, FeedsEachFramesLinesBeforeItAndComparesTheEnd) {
  EXPECT_EQ(Replay(SetsLevelBeforeFrameThree()), kScenarioPassed) << err.str();
  EXPECT_EQ(Time::FrameCount(), 5u);
  EXPECT_EQ(store->ReadInt("Level"), 4);
  EXPECT_EQ(out.str(),
            "replay: the same as the recording: 5 frames, 0 sounds, 1 stored values, 0 events\n");
}

TEST_F(SessionReplayTest, NamesTheFirstDifferenceOfEachKind) {
  Recording recording = SetsLevelBeforeFrameThree();
  recording.end->frames = 6;
  // Only the recorded end changes; the replay still runs 5 frames and leaves Level at 4. Money is
  // a second difference in the store, yet the expected text has one store line, because only the
  // first of each kind is named.
  recording.end->store = {{"Level", int32_t{5}}, {"Money", 1.5f}};
  EXPECT_EQ(Replay(recording), kReplayDiffers);
  EXPECT_EQ(err.str(),
            "replay: the recording ran 6 frames and the replay 5\n"
            "replay: store: \"Level\" was 5 (int) in the recording and is 4 (int) now\n");
}

TEST_F(SessionReplayTest, ALineForAnotherFrameStopsItAndARecordingWithoutAnEndComparesNothing) {
  Recording misplaced = SetsLevelBeforeFrameThree();
  // The command still stands after the run of frames 1 and 2, so its number now points at a frame
  // that has already run.
  misplaced.entries[1].frame = 2;
  EXPECT_EQ(Replay(misplaced), kReplayDiffers);
  EXPECT_NE(err.str().find("a line for frame 2 comes where frame 3 is next"), std::string::npos)
      << err.str();

  Recording cut = SetsLevelBeforeFrameThree();
  // Without an end state there is nothing to compare, so the replay passes and says so in its
  // output.
  cut.end.reset();
  out.str("");
  EXPECT_EQ(Replay(cut), kScenarioPassed);
  EXPECT_NE(out.str().find("has no end state"), std::string::npos) << out.str();
}

TEST(SessionScriptTest, WritesTheStartTheInputsBetweenFramesAndTheEndAsScenarioLines) {
  Recording r;
  r.header = Header();
  // First is missing from the end state below, so the script must expect it to be absent; Name is
  // in both and is expected with its value.
  r.header.store = {{"First", int32_t{1}}, {"Name", std::string("a b")}};
  r.header.sdk["rewarded"]["dj_mfzs"]["outcome"] = "fails";
  // The next frame is 4 after the first run, 6 after the second and 4006 after the third. Back
  // goes down and up before the same frame and becomes one "key back"; L has no release and stays
  // "key l down". The run of 4000 is split into 3600 and 400.
  r.entries = {
      FrameRun(3),
      Input(4, {.kind = FedInput::Kind::PointerDown, .pointerId = 1, .position = {360, 640.5f}}),
      Input(4, {.kind = FedInput::Kind::KeyDown, .key = Key::Back}),
      Input(4, {.kind = FedInput::Kind::KeyUp, .key = Key::Back}),
      Input(4, {.kind = FedInput::Kind::KeyDown, .key = Key::L}),
      FrameRun(2),
      Input(6, {.kind = FedInput::Kind::Tap, .pointerId = 0, .position = {100, 200}}),
      Input(6, {.kind = FedInput::Kind::PointerCancel, .pointerId = 1}),
      Command(6, "buy power"),
      FrameRun(4000),
      Command(4006, "ads close"),
  };
  // A custom event is expected by its event name and payload, the other by its kind with its
  // remaining fields; source and time appear in neither line.
  r.end =
      SessionEnd{.frames = 4005,
                 .store = {{"Money", 2.5f}, {"Name", std::string("a b")}},
                 .events = {{{"source", "channel"},
                             {"kind", "custom"},
                             {"event", "self_start"},
                             {"payload", {{"level", "0"}}},
                             {"time", 1.5}},
                            {{"source", "channel"}, {"kind", "level_finished"}, {"level", "3"}}}};
  std::string script, error;
  ASSERT_TRUE(SessionScript(r, script, error)) << error;
  // Cuts off the lines before the first command, so the exact comparison covers only the commands
  // and expectations. The run options stand in the part cut off and are searched for separately.
  const std::string body = script.substr(script.find("set clock"));
  EXPECT_EQ(body,
            "set clock 03/01/2025 09:30:00\n"
            "set store First int 1\n"
            "set store Name text \"a b\"\n"
            "sdk rewarded.dj_mfzs.outcome \"fails\"\n"
            "frames 3\n"
            "touch down 360 640.5 1\n"
            "key back\n"
            "key l down\n"
            "frames 2\n"
            "touch tap 100 200 0\n"
            "touch cancel 1\n"
            "buy power\n"
            "frames 3600\n"
            "frames 400\n"
            "ads close\n"
            "# How the session ended: every stored value and every statistics event.\n"
            "expect store Money = 2.5\n"
            "expect store Name = \"a b\"\n"
            "expect store First = <absent>\n"
            "expect event self_start {\"level\":\"0\"}\n"
            "expect event level_finished {\"level\":\"3\"}\n");
  EXPECT_NE(script.find("--seed 7 --physics box2d --lang EN"), std::string::npos) << script;

  // The runs so far add up to 3 + 2 + 4000 = 4005, so this is frame 4006. A "frames" line carries
  // a count but no length, so a frame of 0.05 s among frames of 1/60 s makes the conversion fail.
  r.entries.push_back(FrameRun(1, 0.05f));
  EXPECT_FALSE(SessionScript(r, script, error));
  EXPECT_NE(error.find("frame 4006 lasted 0.05 s"), std::string::npos) << error;
}

}  // namespace
}  // namespace dh::app

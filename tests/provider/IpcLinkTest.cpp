// The IPC stand-in on its own: the message text the client builds and
// splits, where its socket lives (also under a home too deep for a socket's
// address), that it goes however the process ends and that those of ended
// clients are swept at the next start, and local peers that
// were never started getting nothing through, no room to hold and no room
// in the log.
#include "platform/ProcessExit.h"
#include "provider/ipc/IpcHost.h"
#include "provider/ipc/IpcLibrary.h"
#include "provider/logbase/AppPaths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SocketPlaces.h"
#include "tests/support/Wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The built text pins the key order content, module, type and the absence of spaces.
TEST(IpcLinkTest, MessagesRoundTripAndOddTextLeavesTheFieldsAlone)
{
    std::string built;
    IPC::IPC_GetSendMsg(built, 0, "grpc_loginout", "");
    EXPECT_EQ(built, R"({"content":"","module":0,"type":"grpc_loginout"})");
    // built still holds the previous message, so an empty result shows it is cleared rather than
    // left alone.
    IPC::IPC_GetSendMsg(built, 0, "", "x");
    EXPECT_TRUE(built.empty()) << "a message needs a type";

    const struct {
        const char* text;
        int module;
        const char* type;
        const char* content;
    } cases[] = {
        { R"({"module":0,"type":"grpc_new_msg","content":"{\"code\":\"K1\"}"})", 0, "grpc_new_msg",
            R"({"code":"K1"})" },
        { R"({"module":3,"type":"other","content":"中文"})", 3, "other", "中文" },
        { R"({"type":"grpc_loginsucess"})", 7, "grpc_loginsucess", "" }, // module kept
        { "not json", 7, "before", "before" },
        { "[1,2]", 7, "before", "before" },
    };
    // Each case starts from 7 and "before", so it shows which fields a parse writes. A missing
    // module keeps 7 while a missing content becomes empty; text that is not a JSON object, such
    // as plain words or an array, leaves all three untouched.
    for (const auto& c : cases) {
        int module = 7;
        std::string type = "before";
        std::string content = "before";
        IPC::IPC_ParseSendMsg(c.text, module, type, content);
        EXPECT_EQ(module, c.module) << c.text;
        EXPECT_EQ(type, c.type) << c.text;
        EXPECT_EQ(content, c.content) << c.text;
    }
}

TEST(IpcLinkTest, PeersWithoutTheCompanionsKeyAreDropped)
{
    IPC::IPC_Init(IPC::IPC_MODULE_PUSH, "ipc-link-test", 0);
    // Both are static so that the capture-less lambda, handed over as a plain callback with a user
    // pointer, can reach them.
    static std::mutex mutex;
    static QStringList received;
    IPC::IPC_SetMsgCallback(
        [](void*, const char* msg, int) {
            std::lock_guard<std::mutex> lock(mutex);
            received << QString::fromUtf8(msg);
        },
        &received);
    const QString name = IPC::IPC_ServerName();
    ASSERT_FALSE(name.isEmpty());

    // Messages travel as lines, so K1 ends with a newline.
    const QByteArray k1 = R"({"module":0,"type":"grpc_new_msg","content":"{\"code\":\"K1\"}"})"
                          "\n";
    // guessing greets with a made-up key before sending K1, while bare sends K1 with no greeting
    // at all.
    QLocalSocket guessing;
    QLocalSocket bare;
    guessing.connectToServer(name);
    bare.connectToServer(name);
    ASSERT_TRUE(guessing.waitForConnected(2000)) << guessing.errorString().toStdString();
    ASSERT_TRUE(bare.waitForConnected(2000));
    guessing.write(R"({"hello":"0123456789abcdef"})"
                   "\n"
        + k1);
    bare.write(k1);
    // Both peers must be disconnected within 3 s, and K1 must never reach the callback.
    EXPECT_TRUE(vntest::waitUntil(
        [&] {
            return guessing.state() == QLocalSocket::UnconnectedState && bare.state() == QLocalSocket::UnconnectedState;
        },
        3000))
        << "both are cut off";
    // The callback is cleared before received is read, and the mutex is taken because the callback
    // writes under it.
    IPC::IPC_SetMsgCallback(nullptr, nullptr);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(received.isEmpty()) << received.join(QLatin1Char('\n')).toStdString();
}

TEST(IpcLinkTest, TheSocketIsUnguessableInAPrivateFolderAndGoesAtTheEnd)
{
    // A file planted at the name the link once had in the shared temporary folder.
    // Whatever already stands there (an older build's socket, left behind) squats it as well.
    const QString oldName
        = QDir(QDir::tempPath()).filePath(QStringLiteral("ipc-place-test-ipc-%1-%2").arg(::getuid()).arg(::getpid()));
    // planted is true only when the test made the file itself, so only then is it removed at the
    // end.
    const bool planted = !QFileInfo::exists(oldName) && QFile(oldName).open(QIODevice::WriteOnly);
    // Either way something occupies the old-style name, so a listen that still used it could not
    // take it.
    ASSERT_TRUE(QFileInfo::exists(oldName));

    IPC::IPC_Init(IPC::IPC_MODULE_PUSH, "ipc-place-test", 0);
    const QString first = IPC::IPC_ServerName();
    IPC::IPC_Uninit();
    // Ending the link removes its socket file.
    EXPECT_FALSE(QFileInfo::exists(first)) << "removed when the link ends";
    IPC::IPC_Init(IPC::IPC_MODULE_PUSH, "ipc-place-test", 0);
    const QString name = IPC::IPC_ServerName();
    if (planted)
        QFile::remove(oldName);

    ASSERT_TRUE(QFileInfo::exists(name)) << name.toStdString();
    // A second listen after an end must take a different name.
    EXPECT_NE(name, first) << "a new listen takes a new name";
    const QFileInfo socket(name);
    // The file name is the given prefix followed by 16 hex digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ipc-place-test-[0-9a-f]{16}$")).match(socket.fileName()).hasMatch())
        << "the name ends in random bits, not in the process id: " << socket.fileName().toStdString();
    // The socket lives in a folder of its own, not directly in the shared temporary folder.
    EXPECT_NE(socket.absolutePath(), QDir(QDir::tempPath()).absolutePath());
    struct stat folder { };
    ASSERT_EQ(::stat(QFile::encodeName(socket.absolutePath()).constData(), &folder), 0);
    // Only the permission bits are compared; they must be exactly 0700.
    EXPECT_EQ(folder.st_mode & 0777, 0700u) << "only this user may open the folder";
    EXPECT_EQ(folder.st_uid, ::getuid());

    QLocalSocket peer;
    peer.connectToServer(name);
    EXPECT_TRUE(peer.waitForConnected(2000)) << peer.errorString().toStdString();
    // The socket file goes even while a peer is still connected.
    IPC::IPC_Uninit();
    EXPECT_FALSE(QFileInfo::exists(name));
}

// A socket file at the path, left as a killed process leaves it: bound, never removed.
void leaveSocketFile(const QString& path)
{
    // Zeroing the address provides the terminating null after the copied path, which must be
    // shorter than sun_path.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket file, and closing without unlinking leaves it with nobody listening.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0) << path.toStdString();
    ::close(fd);
}

void makeMinuteOld(const QString& path)
{
    // Access and modification times are both set one minute back; AT_SYMLINK_NOFOLLOW changes a
    // link itself rather than its target.
    const timespec minuteAgo { std::time(nullptr) - 60, 0 };
    const timespec times[2] = { minuteAgo, minuteAgo };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(IpcLinkTest, SocketFilesOfEndedClientsAreSweptAtTheStartAndLiveOnesStay)
{
    // The link is ended first so that the name read next comes from a fresh listen.
    IPC::IPC_Uninit();
    IPC::IPC_Init(IPC::IPC_MODULE_PUSH, "ipc-sweep-test", 0);
    const QString own = IPC::IPC_ServerName();
    const QDir folder(QFileInfo(own).absolutePath());
    // Sockets live in the ipc folder under the target app path.
    ASSERT_EQ(folder.absolutePath(), QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("ipc")));
    // The link is ended before the files are planted, so that the next Init's sweep finds them.
    IPC::IPC_Uninit();

    const QString killed = folder.filePath(QStringLiteral("ipc-sweep-test-killed"));
    const QString justBound = folder.filePath(QStringLiteral("ipc-sweep-test-binding"));
    const QString live = folder.filePath(QStringLiteral("ipc-sweep-test-live"));
    const QString plainFile = folder.filePath(QStringLiteral("notes.txt"));
    // Four entries are planted: an old socket with no listener, a fresh one with no listener, an
    // old one that listens, and an old plain file.
    leaveSocketFile(killed);
    makeMinuteOld(killed);
    leaveSocketFile(justBound);
    QLocalServer server;
    ASSERT_TRUE(server.listen(live)) << server.errorString().toStdString();
    makeMinuteOld(live);
    ASSERT_TRUE(QFile(plainFile).open(QIODevice::WriteOnly));
    makeMinuteOld(plainFile);

    // Init sweeps the folder before it listens.
    IPC::IPC_Init(IPC::IPC_MODULE_PUSH, "ipc-sweep-test", 0);
    EXPECT_FALSE(QFileInfo::exists(killed)) << "nobody listens there any more";
    // A dead socket made just now survives, so the sweep takes age into account as well as the
    // missing listener.
    EXPECT_TRUE(QFileInfo::exists(justBound)) << "one made a moment ago may not listen yet";
    EXPECT_TRUE(QFileInfo::exists(live));
    EXPECT_TRUE(QFileInfo::exists(plainFile)) << "only sockets go";
    EXPECT_TRUE(QFileInfo::exists(IPC::IPC_ServerName()));
    QLocalSocket peer;
    peer.connectToServer(live);
    EXPECT_TRUE(peer.waitForConnected(2000)) << "the live server still listens";
    IPC::IPC_Uninit();
    server.close();
    // killed is already gone; the leftovers that survived the sweep are removed here.
    QFile::remove(justBound);
    QFile::remove(plainFile);
}

TEST(IpcLinkTest, PeersWithoutTheKeyGetLittleRoomAndLittleTime)
{
    IPC::IPC_Init(IPC::IPC_MODULE_PUSH, "ipc-guest-test", 0);
    // A wait long enough that only the line and the count limits can cut the first peers.
    IPC::IpcHost::instance().setGuestLimits(3, 60000);
    const QString name = IPC::IPC_ServerName();
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    const auto connectPeer = [&] {
        peers.push_back(std::make_unique<QLocalSocket>());
        peers.back()->connectToServer(name);
        EXPECT_TRUE(peers.back()->waitForConnected(2000));
        return peers.back().get();
    };
    const auto cut = [](QLocalSocket* peer) { return peer->state() == QLocalSocket::UnconnectedState; };
    QLocalSocket* oldest = connectPeer();
    QLocalSocket* endless = connectPeer();
    // 4096 bytes with no line end must be cut by the line limit, since the wait is a minute long.
    endless->write(QByteArray(4096, 'x'));
    EXPECT_TRUE(vntest::waitUntil([&] { return cut(endless); }, 2000)) << "a greeting without a line end";

    // With endless gone, oldest plus these three makes four guests, one over the limit of three,
    // so oldest is dropped and newest stays.
    connectPeer();
    connectPeer();
    QLocalSocket* newest = connectPeer();
    EXPECT_TRUE(vntest::waitUntil([&] { return cut(oldest); }, 2000)) << "the oldest makes room";
    EXPECT_FALSE(cut(newest));

    // Peers that connect from now on get only 300 ms to show the key.
    IPC::IpcHost::instance().setGuestLimits(3, 300);
    QLocalSocket* late = connectPeer();
    EXPECT_TRUE(vntest::waitUntil([&] { return cut(late); }, 3000)) << "none may stay without showing the key";
    // newest connected under the 60000 ms wait and keeps it, so lowering the limit does not cut
    // peers already waiting.
    EXPECT_FALSE(cut(newest)) << "its own wait is still running";
    // The host is left at 4 and 5000 for the tests that follow.
    IPC::IpcHost::instance().setGuestLimits(4, 5000);
    IPC::IPC_Uninit();
}

// It is atomic because the callback writes it while the test polls it.
std::atomic<int> g_ended { 0 };

void countEnded(void*, int index)
{
    // Only calls for index 0 are counted.
    if (index == 0)
        ++g_ended;
}

mode_t modeOf(const QString& path)
{
    struct stat info { };
    // lstat reports a link's own bits rather than its target's; a missing path gives 0, which
    // never equals 0700.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST(IpcLinkTest, UnderADeepHomeTheSocketGetsAShortFolderOfItsOwn)
{
    // The data folder path is made 150 characters long, too long for a socket address under it.
    vntest::DeepHome home(150);
    ASSERT_EQ(Base::GetTargetAppPath().size(), 150);
    IPC::IPC_Uninit();
    IPC::IPC_Init(IPC::IPC_MODULE_PUSH, "ipc-deep-test", 0);
    const QString name = IPC::IPC_ServerName();
    ASSERT_FALSE(name.isEmpty()) << "it listens";
    // 107 bytes plus the terminating null fill Linux's 108-byte sun_path.
    EXPECT_LE(QFile::encodeName(name).size(), 107) << name.toStdString();
    const QFileInfo socket(name);
    const QString folder = socket.absolutePath();
    EXPECT_FALSE(folder.startsWith(home.path())) << "the data folder is too deep";
    // The short folder sits directly in the temporary folder.
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QDir(QDir::tempPath()).absolutePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ipc-deep-test-[0-9a-f]{16}$")).match(socket.fileName()).hasMatch())
        << socket.fileName().toStdString();
    EXPECT_EQ(modeOf(folder), 0700u) << "only this user may open the folder";
    EXPECT_EQ(QFileInfo(folder).ownerId(), ::getuid());
    // The folder must not carry the literal template name, so its last part was filled in.
    EXPECT_NE(QFileInfo(folder).fileName(), QStringLiteral("ipc-deep-test-XXXXXX")) << "a random name";

    QLocalSocket peer;
    peer.connectToServer(name);
    EXPECT_TRUE(peer.waitForConnected(2000)) << peer.errorString().toStdString();
    IPC::IPC_Uninit();
    EXPECT_FALSE(QFileInfo::exists(name));
    // Ending the link removes the folder along with its socket.
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the folder goes with its socket";
}

TEST(IpcLinkTest, WithoutAPrivatePlaceNothingListensAndEachStartIsReportedEnded)
{
    // The callback is installed before the scope so that every start's end is counted, and the
    // count starts at zero.
    IPC::IPC_SetTimeoutCallback(&countEnded, &g_ended);
    g_ended = 0;
    {
        // The data folder is too deep and the temporary folder is open to anybody.
        vntest::DeepHome home(150, true);
        // The link is ended so that the next Init looks for a place under the deep home.
        IPC::IPC_Uninit();
        IPC::IPC_Init(IPC::IPC_MODULE_PUSH, "ipc-noplace-test", 0);
        EXPECT_TRUE(IPC::IPC_ServerName().isEmpty());
        // TMPDIR must stay empty.
        EXPECT_TRUE(QDir(qEnvironmentVariable("TMPDIR")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            << "nothing made where others could replace it";
        // With nothing listening, each start is reported ended, raising the count to 1 and then 2.
        for (int start = 1; start <= 2; ++start) {
            IPC::IPC_StartProcess("RozizuroVivivEded", "{}", 0);
            EXPECT_TRUE(vntest::waitUntil([&] { return g_ended == start; }, 3000)) << "start " << start;
        }
        // No companion process was ever recorded.
        EXPECT_EQ(IPC::IPC_CompanionPid(), 0);
    }
    // A place again: the next start listens (and reports its program, which is not there, as ended).
    IPC::IPC_StartProcess("no-such-companion", "{}", 0);
    // Back under the normal home, the start listens again, and the missing program is still
    // reported ended, as the third.
    EXPECT_TRUE(vntest::waitUntil([&] { return g_ended == 3; }, 3000));
    EXPECT_FALSE(IPC::IPC_ServerName().isEmpty());
    IPC::IPC_SetTimeoutCallback(nullptr, nullptr);
    IPC::IPC_Uninit();
}

TEST(IpcLinkTest, AFloodOfStrangersWritesAtMostTwentyLogLinesASecond)
{
    IPC::IPC_Init(IPC::IPC_MODULE_PUSH, "ipc-flood-test", 0);
    const QString name = IPC::IPC_ServerName();
    vntest::LogCapture log;
    QElapsedTimer clock;
    clock.start();
    // Ten thousand guests alternate a made-up greeting and an empty line, and each must be cut.
    for (int i = 0; i < 10000; ++i) {
        QLocalSocket peer;
        peer.connectToServer(name);
        ASSERT_TRUE(peer.waitForConnected(2000)) << i;
        peer.write(i % 2 == 0 ? "{\"hello\":\"guess\"}\n" : "\n");
        // A peer may already be unconnected when write returns; otherwise it must be cut within 2
        // s.
        ASSERT_TRUE(peer.state() == QLocalSocket::UnconnectedState || peer.waitForDisconnected(2000)) << i;
    }
    // One more, once the window of the flood has passed, tells how many lines were held back.
    vntest::waitUntil([] { return false; }, 1100);
    // A waitUntil whose predicate never holds waits the full 1100 ms before the last peer
    // connects.
    QLocalSocket late;
    late.connectToServer(name);
    ASSERT_TRUE(late.waitForConnected(2000));
    late.write("\n");
    ASSERT_TRUE(late.state() == QLocalSocket::UnconnectedState || late.waitForDisconnected(2000));
    // Started seconds are counted: 4300 ms elapsed gives 5 windows, allowing up to 100 lines.
    const qint64 windows = clock.elapsed() / 1000 + 1;
    const std::string text = log.text();
    // Every captured log line ends in a newline, so counting newlines counts lines.
    const auto lines = std::count(text.begin(), text.end(), '\n');
    EXPECT_GT(lines, 0) << "the strangers are told of";
    EXPECT_LE(lines, 20 * windows) << text.substr(0, 2000);
    // The line for the late peer reports how many lines were held back earlier.
    EXPECT_NE(text.find("lines held back before"), std::string::npos) << "and how many were not";
    IPC::IPC_Uninit();
}

// Runs only as the child of the test below, which names it and says how it ends.
TEST(IpcLinkChild, DISABLED_ListensThenEnds)
{
    IPC::IPC_Init(IPC::IPC_MODULE_PUSH, "ipc-end-test", 0);
    std::printf("%s\n", qPrintable(IPC::IPC_ServerName()));
    // Flushing makes the name reach the parent's pipe before the child blocks on its input.
    std::fflush(stdout);
    // The parent looks at the socket, then says "end" or sends a termination signal.
    std::string word;
    std::getline(std::cin, word);
    if (word == "end")
        platform::EndProcessNow(0);
    // Otherwise the child waits for the parent's termination signal; 60 s outlasts the parent's 30
    // s wait for it to finish.
    QThread::sleep(60);
}

TEST(IpcLinkTest, TheSocketAndItsFolderGoHoweverTheProcessEnds)
{
    // Four runs: quick and signal endings, each under the normal home and under a 150-character
    // one.
    for (const char* way : { "quick", "signal" }) {
        for (const int dataFolderLength : { 0, 150 }) {
            SCOPED_TRACE(std::string(way) + (dataFolderLength ? " under a deep home" : ""));
            std::unique_ptr<vntest::DeepHome> deep;
            if (dataFolderLength)
                deep = std::make_unique<vntest::DeepHome>(dataFolderLength);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The child gets this process's home through VORNVMS_TEST_SHARED_HOME.
            env.insert(QStringLiteral("VORNVMS_TEST_SHARED_HOME"), Base::GetHomePath());
            QProcess child;
            child.setProcessEnvironment(env);
            // The child's stderr is forwarded, while stdout stays readable here for the socket
            // name.
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--gtest_filter=IpcLinkChild.DISABLED_ListensThenEnds"),
                    QStringLiteral("--gtest_also_run_disabled_tests") });
            QString name;
            ASSERT_TRUE(vntest::waitUntil(
                [&] {
                    // Every complete line is read, and the one carrying the socket prefix is kept.
                    while (child.canReadLine()) {
                        const QString line = QString::fromLocal8Bit(child.readLine()).trimmed();
                        if (line.contains(QLatin1String("ipc-end-test-")))
                            name = line;
                    }
                    return !name.isEmpty();
                },
                30000));
            EXPECT_TRUE(QFileInfo::exists(name)) << name.toStdString();
            const QString folder = QFileInfo(name).absolutePath();
            // Under the normal home the folder lies inside it; under the deep home it must lie
            // outside.
            EXPECT_EQ(
                dataFolderLength ? !folder.startsWith(deep->path()) : folder.startsWith(Base::GetHomePath()), true)
                << folder.toStdString();
            // terminate sends SIGTERM, and the child does not handle it.
            if (qstrcmp(way, "signal") == 0)
                child.terminate();
            else
                child.write("end\n");
            ASSERT_TRUE(child.waitForFinished(30000));
            // A signal ending must show as CrashExit and "end" as NormalExit.
            EXPECT_EQ(child.exitStatus(), qstrcmp(way, "signal") == 0 ? QProcess::CrashExit : QProcess::NormalExit)
                << "it ended as it would have";
            EXPECT_FALSE(QFileInfo::exists(name));
            if (dataFolderLength) {
                EXPECT_FALSE(QFileInfo::exists(folder)) << "the short folder went too";
            }
        }
    }
}

} // namespace

#pragma once

// What the system view's network tests share: an empty open document shown in a real window (its
// workspace, mouse and keys of the private X server), the editor's agent on the loopback device of
// the test's own network namespace, and agents of the document's network peer program started there.
#include <sys/stat.h>

#include <QFile>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "network_test_support.h"
#include "systemview_test_support.h"
#include "undoredo/undoredo.h"

namespace SystemViewTest {

// The network namespace the calling thread is in.
inline ino_t currentNetworkNamespace()
{
    struct stat info {};
    return ::stat("/proc/thread-self/ns/net", &info) == 0 ? info.st_ino : 0;
}

// The namespace the program started in, read before any test runs.
inline const ino_t programNetworkNamespace = currentNetworkNamespace();

class NetworkWindowFixture : public NetworkTest::LoopbackEditorTest
{
protected:
    // The namespace is entered once for the whole program, whichever suite comes first: the
    // threads of the agent library (and of the log windows' sockets) started in it stay there.
    static void SetUpTestSuite()
    {
        if (currentNetworkNamespace() == programNetworkNamespace)
            LoopbackEditorTest::SetUpTestSuite();
        else
            s_port = unsigned(ruvidevi_test::nextFreePort());
    }

    void SetUp() override
    {
        handler->clearCurrentDocument();
        stack->clear();
        handler->setdocument(handler->createEmptySystemDocument());
        view = handler->currentSystemView();
        ASSERT_TRUE(view);
        LoopbackEditorTest::SetUp();
        omb_net_set_timeout(3000);
        connectEditor();
        // A view starts where the manager's last one was: every test starts from the plain view.
        SystemViewManager* manager = SystemViewManager::instance();
        manager->settargetZoom(1.0);
        manager->settargetOriginX(0);
        manager->settargetOriginY(0);
        QQmlComponent component(&registeredEngine());
        component.setData(VIEW_WINDOW_QML, QUrl(QStringLiteral("qrc:/systemviewnetwork_test.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        agents.clear();
        LoopbackEditorTest::TearDown();
        handler->setelectionResult(ElectionResult::NONE);
        handler->clearCurrentDocument();
        stack->clear();
    }

    // Starts an agent of that definition and waits for its instance in the view.
    SystemViewClassInstance* startAgent(const char* name, const char* definition, QString& uuid)
    {
        QFile file(folder.filePath(QString::fromLatin1(name) + QStringLiteral(".json")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(definition);
        file.close();
        agents.push_back(std::make_unique<NetworkTest::PeerProgram>(
            ARBELOFRAMEWORK_TEST_NETWORK_PEER_PATH,
            std::vector<std::string>{"agent", std::to_string(s_port), file.fileName().toStdString()}));
        uuid = agents.back()->waitReady();
        EXPECT_FALSE(uuid.isEmpty()) << agents.back()->dump();
        ArbeloFrameworkTest::waitUntil([&] { return view->getClassInstanceFromAgentUuid(uuid) != nullptr; }, 15000);
        return view->getClassInstanceFromAgentUuid(uuid);
    }

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemViewManager* manager = SystemViewManager::instance();
    UndoRedo* stack = UndoRedo::instance();
    SystemView* view = nullptr;
    std::unique_ptr<QQuickWindow> window;
    QTemporaryDir folder;
    std::vector<std::unique_ptr<NetworkTest::PeerProgram>> agents;
};

} // namespace SystemViewTest

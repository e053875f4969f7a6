#pragma once

// Helpers shared by the document format's tests.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "document/jsondocumenterror.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "document/system/tests/librarymodel_test_support.h"

namespace FormatTest {

using LibraryModelTest::array;
using LibraryModelTest::messages;
using LibraryModelTest::object;
using LibraryModelTest::text;

// One message a line.
inline std::string lines(const QStringList& list)
{
    return list.join(QStringLiteral("\n")).toStdString();
}

// A fresh document set on the handler for the length of a test.
class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document = std::make_unique<SystemDocument>();
        SystemDocumentHandler::instance()->setdocument(document.get());
    }
    void TearDown() override
    {
        SystemDocumentHandler::instance()->setdocument(nullptr);
        document.reset();
    }
    Library* library() { return document->library(); }

    std::unique_ptr<SystemDocument> document;
};

} // namespace FormatTest

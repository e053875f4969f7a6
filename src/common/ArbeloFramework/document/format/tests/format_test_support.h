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

namespace FormatTest {

inline QJsonObject object(const char* json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document.object();
}

inline QJsonArray array(const char* json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document.array();
}

inline QStringList messages(const QList<JsonDocumentError>& errors)
{
    QStringList list;
    for (const JsonDocumentError& error : errors)
        list.append(error.message());
    return list;
}

inline std::string text(const QStringList& list)
{
    return list.join(QStringLiteral("\n")).toStdString();
}

inline std::string text(const QJsonObject& json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString();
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

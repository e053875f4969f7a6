#pragma once

// Titles of the administrative messages that the editor's agent sends and reads, shared by the
// intake and the requests of RuvideviInterface.
#include <QString>

inline const QString DEFINITION_MSG = QStringLiteral("EXTERNAL_DEFINITION#");
inline const QString MAPPING_MSG = QStringLiteral("EXTERNAL_MAPPING#");
inline const QString MSG_MUTED = QStringLiteral("MUTED");
inline const QString MSG_OUTPUT_MUTED = QStringLiteral("OUTPUT_MUTED");
inline const QString MSG_OUTPUT_UNMUTED = QStringLiteral("OUTPUT_UNMUTED");
inline const QString MSG_FROZEN = QStringLiteral("FROZEN");
inline const QString MSG_DEFINITION_FILE_PATH = QStringLiteral("DEFINITION_FILE_PATH");
inline const QString MSG_MAPPING_FILE_PATH = QStringLiteral("MAPPING_FILE_PATH");
inline const QString MSG_LOG_FILE_PATH = QStringLiteral("LOG_FILE_PATH");
inline const QString MSG_STATE = QStringLiteral("STATE");
inline const QString MSG_LOG_IN_FILE = QStringLiteral("LOG_IN_FILE");
inline const QString MSG_LOG_IN_STREAM = QStringLiteral("LOG_IN_STREAM");
inline const QString MSG_SERVICE = QStringLiteral("SERVICE");
inline const QString MSG_REMOTE_PEER_KNOWS_AGENT = QStringLiteral("REMOTE_PEER_KNOWS_AGENT");

inline const QString CMD_MAP = QStringLiteral("MAP");
inline const QString CMD_UNMAP = QStringLiteral("UNMAP");
inline const QString CMD_ADD_SPLIT = QStringLiteral("ADD_SPLIT");
inline const QString CMD_REMOVE_SPLIT = QStringLiteral("REMOVE_SPLIT");
inline const QString CMD_MUTE_AGENT = QStringLiteral("MUTE_AGENT");
inline const QString CMD_UNMUTE_AGENT = QStringLiteral("UNMUTE_AGENT");
inline const QString CMD_MUTE_AGENT_OUTPUT = QStringLiteral("MUTE");
inline const QString CMD_UNMUTE_AGENT_OUTPUT = QStringLiteral("UNMUTE");
inline const QString CMD_FREEZE_AGENT = QStringLiteral("FREEZE");
inline const QString CMD_UNFREEZE_AGENT = QStringLiteral("UNFREEZE");
inline const QString CMD_SAVE_DEFINITION_TO_PATH = QStringLiteral("SAVE_DEFINITION_TO_PATH");
inline const QString CMD_SAVE_MAPPING_TO_PATH = QStringLiteral("SAVE_MAPPING_TO_PATH");
inline const QString CMD_ENABLE_LOG_FILE = QStringLiteral("ENABLE_LOG_FILE");
inline const QString CMD_DISABLE_LOG_FILE = QStringLiteral("DISABLE_LOG_FILE");
inline const QString CMD_ENABLE_LOG_STREAM = QStringLiteral("ENABLE_LOG_STREAM");
inline const QString CMD_DISABLE_LOG_STREAM = QStringLiteral("DISABLE_LOG_STREAM");
inline const QString CMD_FORCE_LEADER = QStringLiteral("FORCE_LEADER");
inline const QString CMD_START_PEER = QStringLiteral("RUN");
inline const QString CMD_START_AGENT = QStringLiteral("START_AGENT");

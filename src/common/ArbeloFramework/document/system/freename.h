#pragma once

#include <QString>
#include <functional>

#include "global/arbeloutils.h"

// A free name from a candidate: the candidate itself when it is free (or equals previousName, the
// current name of the element being renamed), otherwise "<base>_<n>" with the next numbers after
// the candidate's own number suffix (speed_3 taken gives speed_4).
inline QString s_generateFreeName(const QString& candidate, const std::function<bool(const QString&)>& isTaken,
                                  const QString& previousName = QString())
{
    const auto [base, suffix] = ArbeloUtils::splitNameAndNumberSuffix(candidate);
    // Counted in 64 bits: a suffix at the top of int's range still gets a next number.
    qint64 number = suffix;
    QString name = candidate;
    while (!(!previousName.isEmpty() && name == previousName) && isTaken(name)) {
        ++number;
        name = QStringLiteral("%1_%2").arg(base).arg(number);
    }
    return name;
}

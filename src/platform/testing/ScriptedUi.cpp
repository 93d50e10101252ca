#include "platform/testing/ScriptedUi.h"

int ScriptedUi::next()
{
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

int ScriptedUi::messageBox(const QString& text, int buttons, const QString& title)
{
    shown.append({ QStringLiteral("message"), text, title, buttons });
    return next();
}

int ScriptedUi::errorBox(const QString& text, const QString& title)
{
    shown.append({ QStringLiteral("error"), text, title, -1 });
    return next();
}

void ScriptedUi::notice(const QString& text, const QString& title, int, bool)
{
    shown.append({ QStringLiteral("notice"), text, title, -1 });
}

/*
 * Supplies the current user's e-mail address. A replacement installed through SetSource answers
 * first; otherwise AccountsService over the system D-Bus is asked, then the machine profile. When
 * the chosen source yields no address, NilObjectException is thrown.
 */
#include "AddressBook.h"

#include "TestReplacement.h"

#include "machine/Machine.h"
#include "runtime/Exceptions.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>

#include <unistd.h>

#include <utility>

namespace {

using Replacement = TestReplacement<AddressBook::Source, struct AddressBookTag>;

// AccountsService's "Email" of the user running the app; nullopt when the service does not answer.
std::optional<std::string> AccountsServiceEmail()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return std::nullopt;
    QDBusInterface accounts(QStringLiteral("org.freedesktop.Accounts"), QStringLiteral("/org/freedesktop/Accounts"),
                            QStringLiteral("org.freedesktop.Accounts"), bus);
    if (!accounts.isValid()) return std::nullopt;
    // The timeout is given in milliseconds, so an unresponsive service holds the caller for at
    // most two seconds per call.
    accounts.setTimeout(2000);
    const QDBusReply<QDBusObjectPath> user =
        accounts.call(QStringLiteral("FindUserById"), static_cast<qint64>(getuid()));
    if (!user.isValid()) return std::nullopt;
    QDBusInterface card(QStringLiteral("org.freedesktop.Accounts"), user.value().path(),
                        QStringLiteral("org.freedesktop.Accounts.User"), bus);
    const QVariant email = card.property("Email");
    if (!email.isValid() || email.toString().isEmpty()) return std::nullopt;
    return email.toString().toStdString();
}

std::optional<std::string> SystemEmail()
{
    // An empty or missing Email from AccountsService falls through to the machine profile.
    if (auto email = AccountsServiceEmail()) return email;
    std::string email = zelvanto::machine::currentMachine().emailAddress();
    if (email.empty()) return std::nullopt;
    return email;
}

} // namespace

std::string AddressBook::CurrentUserEmail()
{
    const AddressBook::Source& source = Replacement::Current();
    // A non-empty replacement decides alone, so its nullopt throws without asking the system.
    const std::optional<std::string> email = source ? source() : SystemEmail();
    if (!email) throw NilObjectException("the user's card has no e-mail address");
    return *email;
}

AddressBook::Source AddressBook::SetSource(Source source) { return Replacement::Set(std::move(source)); }

// The office tools' forms under the names the main menu opens them by.
#include "payroll/alarm_note.h"
#include "payroll/draft_sms.h"
#include "payroll/list_notebook.h"
#include "payroll/phonebook.h"
#include "payroll/register.h"
#include "payroll/schedule_sms.h"
#include "core/form_registry.h"

using namespace Qt::StringLiterals;

void registerOfficeForms()
{
    FormRegistration(u"Tfr_phonebook"_s, modalForm<Tfr_phonebook>());
    FormRegistration(u"Tfr_AlarmNote"_s, modalForm<Tfr_AlarmNote>());
    FormRegistration(u"Tfr_List_NoteBook"_s, modalForm<Tfr_List_NoteBook>());
    FormRegistration(u"Tfr_DraftSMS"_s, modalForm<Tfr_DraftSMS>());
    FormRegistration(u"Tfr_ScheduleSMS"_s, modalForm<Tfr_ScheduleSMS>());
}

// The payroll's and the office tools' tables: the pay base of each employee, the pay
// slips, the phone book (which the party card also keeps a mirror row of each party's
// numbers in), the notes, and the text-message drafts and schedules.

#include "core/db/schema.h"
#include "payroll/register.h"

void registerPayrollTables()
{
    // One pay base per employee (Base01 is the party's code): a second one would make
    // the rates a slip is computed from a matter of chance.
    TableRegistration(TableDef("BBaseSalary")
                          .real("Base01")
                          .int64("Base02")
                          .int64("Base03")
                          .int32("Base04")
                          .int16("Base05")
                          .wideText("Base06", 150)
                          .int16("Base07")
                          .int32("Base08")
                          .int16("Base09")
                          .real("Base10")
                          .real("Base11")
                          .real("Base12")
                          .real("Base13")
                          .real("Base14")
                          .real("Base15")
                          .real("Base16")
                          .real("Base17")
                          .real("Base18")
                          .real("Base19")
                          .real("Base20")
                          .real("Base21")
                          .real("Base22")
                          .real("Base23")
                          .real("Base24")
                          .real("Base25")
                          .real("Base26")
                          .real("Base27")
                          .real("Base28")
                          .real("Base29")
                          .real("Base30")
                          .int32("Base31")
                          .unique({"Base01"})
                          // The employee and the workplace.
                          .refersTo("Base01", "SP_D_Customer")
                          .refersTo("Base31", "SP_D_JobLoc")
                          .keptAcrossYears());

    // A slip's number is the number of its ledger row, so it is unique on its own.
    TableRegistration(TableDef("BSalary")
                          .real("Sal01")
                          .real("Sal02")
                          .text("Sal03", 10)
                          .text("Sal04", 10)
                          .text("Sal05", 10)
                          .wideText("Sal06", 200)
                          .real("Sal07")
                          .text("Sal08", 10)
                          .real("Sal09")
                          .real("Sal10")
                          .text("Sal11", 10)
                          .real("Sal12")
                          .real("Sal13")
                          .text("Sal14", 10)
                          .real("Sal15")
                          .real("Sal16")
                          .text("Sal17", 10)
                          .real("Sal18")
                          .real("Sal19")
                          .real("Sal20")
                          .real("Sal21")
                          .real("Sal22")
                          .real("Sal23")
                          .real("Sal24")
                          .real("Sal25")
                          .real("Sal26")
                          .real("Sal27")
                          .real("Sal28")
                          .real("Sal29")
                          .real("Sal30")
                          .real("Sal31")
                          .real("Sal32")
                          .real("Sal33")
                          .real("Sal34")
                          .unique({"Sal01"})
                          .index({"Sal02"})
                          .refersTo("Sal02", "SP_D_Customer")
                          .yearlyDocuments());

    // Phone03 is the party an entry mirrors (empty for entries typed into the book).
    // The key on Phone01 lets a second station saving at the same moment retry under
    // a fresh number.
    TableRegistration(TableDef("BPhoneBook")
                          .int32("Phone01")
                          .wideText("Phone02", 150)
                          .real("Phone03")
                          .int32("Phone04")
                          .text("Phone05", 15)
                          .text("Phone06", 15)
                          .text("Phone07", 15)
                          .text("Phone08", 15)
                          .wideText("Phone09", 500)
                          .text("Phone10", 50)
                          .text("Phone11", 50)
                          .text("Phone12", 15)
                          .fixedText("Phone13", 10)
                          .unique({"Phone01"})
                          .index({"Phone03"})
                          .refersTo("Phone04", "SP_D_CustGrp")
                          .keptAcrossYears());

    // Notes, drafts and scheduled messages are the users' own papers: a new year keeps
    // them, a reminder or a message may well fall due after the year's end.
    TableRegistration(TableDef("BNoteBook")
                          .identity32("Note01")
                          .text("Note02", 10)
                          .text("Note03", 10)
                          .wideText("Note04", 4000)
                          .int32("Note05")
                          .index({"Note03"})
                          .keptAcrossYears());

    TableRegistration(TableDef("BDraftSMS")
                          .int32("Draft01")
                          .wideText("Draft02", 4000)
                          .unique({"Draft01"})
                          .keptAcrossYears());

    TableRegistration(TableDef("BScheduleSMS")
                          .identity64("Sch01")
                          .fixedText("Sch02", 10)
                          .fixedText("Sch03", 10)
                          .wideText("Sch04", 50)
                          .wideText("Sch05", 250)
                          .int32("Sch06")
                          .int32("Sch07")
                          .real("Sch08")
                          .int32("Sch09")
                          .index({"Sch03"})
                          .keptAcrossYears());
}

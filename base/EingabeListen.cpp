/*
 * Holds the single set of list providers that all callers share, built empty on first use.
 */
#include "EingabeListen.h"

TEingabeKeyComboBoxListen &EingabeKeyComboBoxListen()
{
    static TEingabeKeyComboBoxListen Listen;
    return Listen;
}

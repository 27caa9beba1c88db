BEGIN
  /* Only a new start moves the end dates; this also ends the recursion through the
     procedure's own updates of BIS. */
  IF (NEW.VON IS DISTINCT FROM OLD.VON) THEN
    EXECUTE PROCEDURE QJ_SET_ELTHISBIS(NEW.ELT_ID);
END

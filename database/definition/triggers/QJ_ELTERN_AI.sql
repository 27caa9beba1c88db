BEGIN
  /* Every new household is reported to the fee administration as new. */
  NEW.BVMELDUNG = 'N';
END

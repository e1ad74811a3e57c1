! The head of the input echo (title, options, table B) for the two input fixtures,
! written with the same layouts by gfortran. Run by gen-echo_head; its output is
! checked in as tests/fixtures/input/<fixture>.echo_head.
program echo_head
  implicit none
  character(len=80) :: title
  character(len=16) :: which
  integer :: itype, opt3, iopt14, iopt15, iopt16, lateral, incr, soilm
  real(8) :: cl, cw, ct, eqd, k50, fult, ymax
  call get_command_argument(1, which)
  if (which == 'plane') then
    title = 'PLANE FIXTURE: TWO ROWS OF THREE PILES UNDER A RIGID CAP'
    itype = 2; opt3 = 0; iopt14 = 0; iopt15 = 0; iopt16 = 0
    lateral = 0; incr = 0; soilm = 0; k50 = 0d0; fult = 0d0; ymax = 0d0
  else
    title = 'SPATIAL FIXTURE: EVERY OPTION ON, ALL TWENTY SECTIONS'
    itype = 3; opt3 = 2; iopt14 = 1; iopt15 = 1; iopt16 = 1
    lateral = 1; incr = 8; soilm = 2; k50 = 500d0; fult = 20d0; ymax = 0.5d0
  end if
  ! Cap 3 x 4 x 2 ft, stored in inches and printed back in feet.
  cl = 36d0 / 12d0; cw = 48d0 / 12d0; ct = 24d0 / 12d0; eqd = 0d0
  write (*, '(/,/)')
  write (*, '(/,/,/,16X,''*****'',5X,''INPUT INFORMATION'',5X,''*****'')')
  write (*, '(/,/,5X,A80)') title
  write (*, '(/,5X,''ANALYSIS TYPE = '',I1,''D ANALYSIS'',5X)') itype
  if (iopt14 == 1) write (*, '(/,5X,''ADJUST DEPTH FOR BATTER PILES'')')
  if (iopt15 == 1) write (*, '(/,5X,''GENERATE LOAD-DISP (AND T-R) CURVES BASED ON'','' SOIL PROFILE'')')
  if (iopt16 == 1) write (*, '(/,5X,''EXTEND INTERPOLATION FOR L-DP (AND T-R) CURVES'')')
  write (*, '(/,5X,''UNITS SYSTEM  = '',A4)') 'ENGL'
  write (*, '(/,/,/,5X,''* TABLE B *  PILE CAP OPTIONS'')')
  write (*, '(/,5X,''LENGTH,YY    ( '',A2,'' ) = '',1PG12.4,3X)') 'FT', cl
  write (*, '(5X,''WIDTH, ZZ    ( '',A2,'' ) = '',1PG12.4,3X)') 'FT', cw
  write (*, '(5X,''THICKNESS,XX ( '',A2,'' ) = '',1PG12.4)') 'FT', ct
  if (eqd > 0d0) write (*, '(5X,''EQ. DIAMETER ( '',A2,'' ) = '',1PG12.4)') 'FT', eqd
  if (opt3 < 1) then
    write (*, '(/,5X,''* PILE CAP DIMENSIONS ARE NOT CONSIDERED'',/,5X,''  FOR THE PILE GROUP ANALYSIS '',/)')
  else
    write (*, '(/,5X,''* PILE CAP IS EMBEDDED AND PASSIVE EARTH'',/,5X,''  RESISTANCE IN FRONT OF PILE CAP WILL '',''BE CONSIDERED'',/)')
    if (opt3 == 2) then
      if (lateral == 0) then
        write (*, '(5X,''- USING EQUIVALENT LATERAL LOAD'')')
      else
        write (*, '(5X,''- USING EQUIVALENT LATERAL SPRING'',/,5X,''  INCREMENTS = '',I5)') incr
      end if
      if (soilm == 0) then
        write (*, '(5X,''- USE SOIL MODEL FROM SOIL DATA'')')
      else if (soilm == 1) then
        write (*, '(5X,''- USE FHD MODEL BASED ON SOIL '',''PARAMETERS'')')
      else
        write (*, '(5X,''- USE FHD MODEL, PARAMETERS:    '')')
        write (*, '(5X,''  K50    ('',A3,''/'',A2,''/'',A2,'') = '',1PG12.4,3X)') 'LBS', 'IN', 'IN', k50
        write (*, '(5X,''  F ULT  ('',A3,''/'',A2,'')    = '',1PG12.4,3X)') 'LBS', 'IN', fult
        write (*, '(5X,''  Y MAX  ('',A2,'')        = '',1PG12.4)') 'IN', ymax
      end if
    end if
  end if
end program echo_head

/*
 * Supplies the server definitions of the dialect's functions as a list of CREATE OR REPLACE
 * FUNCTION statements, so running the list again replaces the earlier definitions. Dates are day
 * numbers as float8: whole days since 1899-12-30, with the fraction as the time of day. Most
 * functions come as a text and a float8 overload, and the server picks one by the argument's type;
 * the text form usually parses and calls the number form. Each function appears in the list after
 * the ones its body calls.
 */
#include "platform/sql/PostgresFunctions.h"

namespace sql {

// The dialect's functions that SQLite gets from JetFunctions.cpp, written for the server. Each takes
// day numbers (float8), numbers and texts as the SQLite functions do, so the translated statements call
// them by the same names; a text argument goes to the text form, every number to the float8 form.
QStringList postgresJetFunctionsSql() {
    // Worked values: jet_now adds 25569, the days from 1899-12-30 to 1970-01-01, to the epoch
    // seconds over 86400. jet_numbertext(123.456) finds e = 2 and rounds to 12 decimals, giving
    // "123.456" with sep for the point. jet_str(5) gives " 5", with a space for a sign.
    // jet_dateserial(2024, 14, 1) carries month 13 into 2025 and gives 1 February 2025. Weekday of
    // day 0 is ((0 + 13) % 7) + 1 = 7. jet_sortkey moves every letter after е one place up, so ё
    // sorts between е and ж.
    return {
        // The clock of the server: a day number counted from 1899-12-30, the local time of day as the
        // fraction. Within one transaction it is the moment the transaction began.
        QStringLiteral(R"(CREATE OR REPLACE FUNCTION jet_now() RETURNS float8 LANGUAGE sql STABLE AS
$$ SELECT extract(epoch FROM localtimestamp)::float8 / 86400 + 25569 $$)"),
        QStringLiteral(R"(CREATE OR REPLACE FUNCTION jet_date() RETURNS float8 LANGUAGE sql STABLE AS
$$ SELECT (current_date - date '1899-12-30')::float8 $$)"),
        // For reporting tools: a day number as a timestamp.
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_timestamp(d float8) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT timestamp '1899-12-30' + make_interval(secs => round(d * 86400000) / 1000.0) $$)"),
        // a / b divides as real numbers; a division by zero gives Null, as on SQLite.
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_div(a float8, b float8) RETURNS float8 LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN b = 0 THEN NULL ELSE a / b END $$)"),
        // The text of a number: up to 15 significant digits, the given decimal separator.
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_numbertext(v float8, sep text, leading_zero boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE e int; t text;
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  IF v = 0 THEN RETURN '0'; END IF;
  IF v = 'Infinity'::float8 OR v = '-Infinity'::float8 OR v = 'NaN'::float8 THEN
    RAISE EXCEPTION 'значение вне допустимого диапазона';
  END IF;
  e := floor(log(abs(v)::numeric));
  IF abs(round(abs(v)::numeric, 14 - e)) >= power(10::numeric, e + 1) THEN e := e + 1; END IF;
  IF e >= 15 OR e < -5 THEN
    t := to_char(v, 'FM9.99999999999999EEEE');
    t := regexp_replace(t, '\.?0*e', 'E');
    t := regexp_replace(t, 'E([+-])(\d)$', 'E\10\2');
    RETURN replace(t, '.', sep);
  END IF;
  t := trim_scale(round(v::numeric, 14 - e))::text;
  IF NOT leading_zero THEN t := regexp_replace(t, '^(-?)0\.', '\1.'); END IF;
  RETURN replace(t, '.', sep);
END $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_cstr(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v $$)"),
        QStringLiteral(R"(CREATE OR REPLACE FUNCTION jet_cstr(v float8) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_numbertext(v, ',', true) $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_str(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v $$)"),
        QStringLiteral(R"(CREATE OR REPLACE FUNCTION jet_str(v float8) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN v >= 0 THEN ' ' ELSE '' END || jet_numbertext(v, '.', false) $$)"),
        // a & b & …: null parts count as empty text; all null gives null.
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_cat(VARIADIC parts text[]) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT string_agg(p, '' ORDER BY i) FROM unnest(parts) WITH ORDINALITY AS u(p, i) $$)"),
        // The date text of a day number: "31.12.2008 14:30:00", only the date at midnight, only the time
        // on day 0.
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_datestr(v float8) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE
  WHEN v IS NULL THEN NULL
  WHEN trunc(v) = 0 THEN to_char(jet_timestamp(v), 'HH24:MI:SS')
  WHEN jet_timestamp(v) = date_trunc('day', jet_timestamp(v)) THEN to_char(jet_timestamp(v), 'DD.MM.YYYY')
  ELSE to_char(jet_timestamp(v), 'DD.MM.YYYY HH24:MI:SS') END $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_datestr(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v $$)"),
        // DateValue: a date text (d.m.yyyy, with / or -, or yyyy-mm-dd, with a time or not) or a day
        // number; keep_time keeps the time of day.
        QStringLiteral(R"(CREATE OR REPLACE FUNCTION jet_parsedate(s text, keep_time boolean) RETURNS float8
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE m text[]; y int; mo int; d int; h int := 0; mi int := 0; sec int := 0; day float8;
BEGIN
  IF s IS NULL THEN RETURN NULL; END IF;
  m := regexp_match(s, '^\s*(\d{1,2})[./-](\d{1,2})[./-](\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$');
  IF m IS NOT NULL THEN
    d := m[1]::int; mo := m[2]::int; y := m[3]::int;
    IF length(m[3]) = 2 THEN y := y + CASE WHEN y < 30 THEN 2000 ELSE 1900 END; END IF;
  ELSE
    m := regexp_match(s, '^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$');
    IF m IS NULL THEN
      IF s ~ '^\s*-?[0-9]+([.,][0-9]*)?\s*$' THEN
        day := replace(s, ',', '.')::float8;
        RETURN CASE WHEN keep_time THEN day ELSE trunc(day) END;
      END IF;
      RAISE EXCEPTION 'DateValue: неверное значение ''%''', s;
    END IF;
    y := m[1]::int; mo := m[2]::int; d := m[3]::int;
  END IF;
  h := coalesce(m[4]::int, 0); mi := coalesce(m[5]::int, 0); sec := coalesce(m[6]::int, 0);
  IF mo < 1 OR mo > 12 OR d < 1 OR d > extract(day FROM (make_date(y, mo, 1) + interval '1 month - 1 day'))
     OR h > 23 OR mi > 59 OR sec > 59 THEN
    RAISE EXCEPTION 'DateValue: неверное значение ''%''', s;
  END IF;
  day := (make_date(y, mo, d) - date '1899-12-30')::float8;
  IF keep_time THEN
    day := CASE WHEN day >= 0 THEN day + (h * 3600 + mi * 60 + sec) / 86400.0
                ELSE day - (h * 3600 + mi * 60 + sec) / 86400.0 END;
  END IF;
  RETURN day;
END $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_datevalue(v text) RETURNS float8 LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_parsedate(v, false) $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_datevalue(v float8) RETURNS float8 LANGUAGE sql IMMUTABLE AS
$$ SELECT trunc(v) $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_dateserial(y float8, m float8, d float8) RETURNS float8
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE yy int := round(y); mm int := round(m) - 1;
BEGIN
  IF y IS NULL OR m IS NULL OR d IS NULL THEN RETURN NULL; END IF;
  IF yy >= 0 AND yy < 30 THEN yy := yy + 2000; ELSIF yy >= 30 AND yy < 100 THEN yy := yy + 1900; END IF;
  yy := yy + floor(mm / 12.0)::int;
  mm := ((mm % 12) + 12) % 12;
  RETURN (make_date(yy, mm + 1, 1) - date '1899-12-30')::float8 + round(d) - 1;
END $$)"),
        // Parts of a date; a text argument is read as a date text first.
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_datepart(v float8, part text) RETURNS float8 LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE part
  WHEN 'weekday' THEN ((((trunc(v)::bigint % 7) + 13) % 7) + 1)::float8
  ELSE date_part(part, jet_timestamp(v))::float8 END $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_year(v float8) RETURNS int LANGUAGE sql IMMUTABLE AS $$ SELECT jet_datepart(v, 'year')::int $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_month(v float8) RETURNS int LANGUAGE sql IMMUTABLE AS $$ SELECT jet_datepart(v, 'month')::int $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_day(v float8) RETURNS int LANGUAGE sql IMMUTABLE AS $$ SELECT jet_datepart(v, 'day')::int $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_hour(v float8) RETURNS int LANGUAGE sql IMMUTABLE AS $$ SELECT jet_datepart(v, 'hour')::int $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_minute(v float8) RETURNS int LANGUAGE sql IMMUTABLE AS $$ SELECT jet_datepart(v, 'minute')::int $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_second(v float8) RETURNS int LANGUAGE sql IMMUTABLE AS $$ SELECT floor(jet_datepart(v, 'second'))::int $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_weekday(v float8) RETURNS int LANGUAGE sql IMMUTABLE AS $$ SELECT jet_datepart(v, 'weekday')::int $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_year(v text) RETURNS int LANGUAGE sql IMMUTABLE AS $$ SELECT jet_year(jet_parsedate(v, true)) $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_month(v text) RETURNS int LANGUAGE sql IMMUTABLE AS $$ SELECT jet_month(jet_parsedate(v, true)) $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_day(v text) RETURNS int LANGUAGE sql IMMUTABLE AS $$ SELECT jet_day(jet_parsedate(v, true)) $$)"),
        // Numbers of a text: Val reads the number at its start (0 when there is none).
        QStringLiteral(R"(CREATE OR REPLACE FUNCTION jet_val(v text) RETURNS float8 LANGUAGE sql IMMUTABLE AS
$$ SELECT coalesce(substring(replace(v, ' ', '') FROM '^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?')::float8, 0) $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_val(v float8) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$ SELECT v $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_tonumber(v text) RETURNS float8 LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  RETURN replace(trim(v), ',', '.')::float8;
EXCEPTION WHEN others THEN
  RAISE EXCEPTION 'неверное значение ''%''', v;
END $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_int(v float8) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$ SELECT floor(v) $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_int(v text) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$ SELECT floor(jet_tonumber(v)) $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_fix(v float8) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$ SELECT trunc(v) $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_fix(v text) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$ SELECT trunc(jet_tonumber(v)) $$)"),
        // CInt and CLng round half to even.
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_cint(v float8) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$ SELECT round(v) $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_cint(v text) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$ SELECT round(jet_tonumber(v)) $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_cdbl(v float8) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$ SELECT v $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_cdbl(v text) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$ SELECT jet_tonumber(v) $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_ccur(v float8) RETURNS float8 LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF abs(v) > 922337203685477.5807 THEN RAISE EXCEPTION 'CCur: значение ''%'' вне допустимого диапазона', v; END IF;
  RETURN round(v * 10000) / 10000;
END $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_ccur(v text) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$ SELECT jet_ccur(jet_tonumber(v)) $$)"),
        // Round: half to even on the decimal form.
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_round(v float8, decimals float8 DEFAULT 0) RETURNS float8
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE n numeric; scaled numeric; r numeric;
BEGIN
  IF v IS NULL OR decimals IS NULL THEN RETURN NULL; END IF;
  IF decimals < 0 THEN RAISE EXCEPTION 'Round: значение ''%'' вне допустимого диапазона', decimals; END IF;
  IF decimals > 15 THEN RETURN v; END IF;
  n := round(v::numeric, 15);
  scaled := n * power(10::numeric, round(decimals)::int);
  r := round(scaled);
  IF abs(scaled - trunc(scaled)) = 0.5 AND r % 2 <> 0 THEN r := r - sign(scaled); END IF;
  RETURN (r / power(10::numeric, round(decimals)::int))::float8;
END $$)"),
        // \ and Mod: operands rounded half to even, quotient truncated, remainder with the dividend's
        // sign; a division by zero gives Null.
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_intdiv(VARIADIC v float8[]) RETURNS float8 LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE acc bigint; b bigint;
BEGIN
  IF array_position(v, NULL) IS NOT NULL THEN RETURN NULL; END IF;
  acc := round(v[1]);
  FOR i IN 2 .. array_length(v, 1) LOOP
    b := round(v[i]);
    IF b = 0 THEN RETURN NULL; END IF;
    acc := trunc(acc::numeric / b);
  END LOOP;
  RETURN acc;
END $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_mod(VARIADIC v float8[]) RETURNS float8 LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE acc bigint; b bigint;
BEGIN
  IF array_position(v, NULL) IS NOT NULL THEN RETURN NULL; END IF;
  acc := round(v[1]);
  FOR i IN 2 .. array_length(v, 1) LOOP
    b := round(v[i]);
    IF b = 0 THEN RETURN NULL; END IF;
    acc := acc % b;
  END LOOP;
  RETURN acc;
END $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_pow(VARIADIC v float8[]) RETURNS float8 LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE acc float8; e float8;
BEGIN
  IF array_position(v, NULL) IS NOT NULL THEN RETURN NULL; END IF;
  acc := v[1];
  FOR i IN 2 .. array_length(v, 1) LOOP
    e := v[i];
    IF acc = 0 AND e < 0 THEN RETURN NULL; END IF;
    IF acc < 0 AND e <> trunc(e) THEN RETURN NULL; END IF;
    acc := power(acc, e);
  END LOOP;
  RETURN acc;
END $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_upper(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT upper(v) $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_upper(v float8) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT jet_cstr(v) $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_lower(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT lower(v) $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_lower(v float8) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT jet_cstr(v) $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_right(v text, n float8) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN n <= 0 THEN '' ELSE right(v, least(n, length(v))::int) END $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_right(v float8, n float8) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT jet_right(jet_cstr(v), n) $$)"),
        // Like: % and _ only, letter case ignored.
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_like(v text, pattern text) RETURNS boolean LANGUAGE sql IMMUTABLE AS
$$ SELECT lower(v) LIKE lower(pattern) ESCAPE '' $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_like(v float8, pattern text) RETURNS boolean LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_like(jet_cstr(v), pattern) $$)"),
        // The program's text order: letter case ignored, Ё right after Е, then the order of the
        // characters (ordered with COLLATE ucs_basic).
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_sortkey(v text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT translate(lower(v), 'ёжзийклмнопрстуфхцчшщъыьэюя', 'жзийклмнопрстуфхцчшщъыьэюяѐ') $$)"),
        // Format with the patterns the program uses: numbers with 0 # . and a grouping comma (decimal
        // comma in the text, rounded half away from zero), dates with d m y h n s. Other patterns are
        // refused with a message rather than formatted differently.
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_numberpattern(pattern text, OUT decimals int, OUT min_int int, OUT use_grouping boolean)
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE p text := coalesce(pattern, '');
BEGIN
  IF p IN ('', 'General Number') THEN decimals := -1; min_int := 1; use_grouping := false; RETURN; END IF;
  IF p = 'Fixed' THEN p := '0.00'; ELSIF p = 'Standard' THEN p := '#,##0.00'; END IF;
  IF p !~ '^[0#,]*(\.[0#]*)?$' THEN RAISE EXCEPTION 'Format: шаблон «%» не поддерживается на сервере', pattern; END IF;
  decimals := coalesce(length(substring(p FROM '\.([0#]*)$')), 0);
  min_int := length(regexp_replace(split_part(p, '.', 1), '[^0]', '', 'g'));
  use_grouping := position(',' IN p) > 0;
END $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_format(v float8, pattern text DEFAULT NULL) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE np record; n numeric; ip text; fp text; t text; f text;
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  IF pattern ~* '[dyhs]|m|n' AND pattern !~ '^[0#,.]*$' AND pattern NOT IN ('Fixed', 'Standard', 'General Number') THEN
    f := pattern;
    f := replace(f, 'yyyy', 'YYYY');
    f := regexp_replace(f, '(hh?:)mm', '\1MI', 'g');
    f := replace(replace(f, 'nn', 'MI'), 'hh', 'HH24');
    f := replace(replace(f, 'dd', 'DD'), 'mm', 'MM');
    f := replace(f, 'ss', 'SS');
    RETURN to_char(jet_timestamp(v), f);
  END IF;
  np := jet_numberpattern(pattern);
  IF np.decimals < 0 THEN RETURN jet_numbertext(v, ',', true); END IF;
  n := round(v::numeric, np.decimals);
  ip := trunc(abs(n))::text;
  IF ip = '0' AND np.min_int = 0 THEN ip := ''; END IF;
  ip := lpad(ip, greatest(length(ip), np.min_int), '0');
  IF np.use_grouping THEN ip := regexp_replace(reverse(regexp_replace(reverse(ip), '(\d{3})(?=\d)', '\1 ', 'g')), '^ ', ''); END IF;
  fp := CASE WHEN np.decimals > 0 THEN ',' || substring(to_char(abs(n) - trunc(abs(n)), 'FM0.' || repeat('0', np.decimals)) FROM 3) ELSE '' END;
  t := ip || fp;
  RETURN CASE WHEN n < 0 THEN '-' || t ELSE t END;
END $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_format(v text, pattern text DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN pattern IS NULL OR pattern = '' THEN v ELSE jet_format(jet_tonumber(v), pattern) END $$)"),
        QStringLiteral(
            R"(CREATE OR REPLACE FUNCTION jet_formatnum(v float8, pattern text DEFAULT NULL) RETURNS float8
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE np record;
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  np := jet_numberpattern(pattern);
  IF np.decimals < 0 THEN RETURN v; END IF;
  RETURN round(v::numeric, np.decimals)::float8;
END $$)"),
    };
}

}  // namespace sql
